"""Opens a Tecplot file of the surface-cell model with VTK's Tecplot reader
and checks the zone: its point count, its variables and one value.

Usage: open_in_vtk.py FILE POINTS VARIABLE VALUE
"""
import sys

import vtk

path, points, variable, value = sys.argv[1], int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
reader = vtk.vtkTecplotReader()
reader.SetFileName(path)
reader.Update()
names = [reader.GetDataArrayName(i).strip() for i in range(reader.GetNumberOfDataArrays())]
assert variable in names, names
zone = reader.GetOutput().GetBlock(0)
assert zone is not None, "no zone read"
assert zone.GetNumberOfPoints() == points, zone.GetNumberOfPoints()
array = zone.GetPointData().GetArray(names.index(variable))
assert abs(array.GetValue(0) - value) <= 1e-6 * abs(value), array.GetValue(0)
print(f"{path}: {points} points, variables {names}")
