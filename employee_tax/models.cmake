# employee-tax models
