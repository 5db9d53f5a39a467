# Scripted test platform, window-side parts
