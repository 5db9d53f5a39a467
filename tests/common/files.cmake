# data folder, text files and settings tests
