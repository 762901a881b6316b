# field tests
