#!/usr/bin/python3
"""Reads a Tecplot ASCII file with VTK's Tecplot reader and prints what the
reader sees: one line "VAR <name>" per variable and one line
"ZONE <title>|<points>|<first value of each variable>" per zone it reads,
and "TITLE <title>" per zone title it found (VTK 9.1 stops at the first zone
that shares variables with another, D=(...), which it does not support).
Used by the tests as a reader independent of the writers."""
import sys

import vtk


def main(path):
    vtk.vtkObject.GlobalWarningDisplayOff()
    reader = vtk.vtkTecplotReader()
    reader.SetFileName(path)
    reader.Update()
    for i in range(reader.GetNumberOfDataAttributes()):
        print("VAR " + reader.GetDataAttributeName(i))
    for b in range(reader.GetNumberOfBlocks()):
        print("TITLE " + reader.GetBlockName(b))
    out = reader.GetOutput()
    for b in range(out.GetNumberOfBlocks()):
        block = out.GetBlock(b)
        if block is None:
            continue
        pd = block.GetPointData()
        firsts = []
        for a in range(pd.GetNumberOfArrays()):
            arr = pd.GetArray(a)
            firsts.append("%.4g" % arr.GetValue(0) if arr.GetNumberOfTuples() else "-")
        name = out.GetMetaData(b).Get(vtk.vtkCompositeDataSet.NAME()) if out.HasMetaData(b) else ""
        print("ZONE %s|%d|%s" % (name, block.GetNumberOfPoints(), " ".join(firsts)))


if __name__ == "__main__":
    main(sys.argv[1])
