# Sources of src/report (none yet).
