# employee-tax windows
