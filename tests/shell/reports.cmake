# settings store and report tests
