# scripted tests
