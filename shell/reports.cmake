# settings store, print database, report engine, print and setup panels
