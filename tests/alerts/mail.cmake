# mail tests
