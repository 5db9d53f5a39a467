# Sources of src/console (none yet).
