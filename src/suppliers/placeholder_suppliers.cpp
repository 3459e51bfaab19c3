// procurement units and reference data
