# Sources of src/alerts (none yet).
