# Sources of src/monitoring (none yet).
