# linux tests
