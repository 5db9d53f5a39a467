# Simulated network model (standard C++ only): target_sources(wardline_platform_core ...) 
