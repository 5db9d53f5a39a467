# Scripted test platform, standard C++ parts
