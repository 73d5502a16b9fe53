"""Reads a lens section DXF back with ezdxf, independently of the writer, and checks it:
audit, layers, one polyline per side from rim to rim through the vertex, points on the
sphere's formula, edges and the dashed axis. Arguments: FILE R1 R2 THICKNESS LENS_SIZE FORM."""
import math
import sys

import ezdxf

path, r1, r2, thickness, size, form = sys.argv[1], *map(float, sys.argv[2:6]), int(sys.argv[6])
from ezdxf import recover

doc, repaired = recover.readfile(path)
assert not repaired.fixes and not repaired.errors, [f.message for f in repaired.fixes + repaired.errors]
auditor = doc.audit()
assert not auditor.has_errors, [e.message for e in auditor.errors]
layers = {layer.dxf.name for layer in doc.layers}
assert {"PROFILE", "EDGE", "AXIS", "DIM"} <= layers, layers
assert doc.layers.get("AXIS").dxf.linetype.upper() == "DASHED"
msp = doc.modelspace()
profiles = [e for e in msp if e.dxf.layer == "PROFILE"]
assert len(profiles) == 2, len(profiles)
h = size / 2


def sag(r, y):
    return r - math.copysign(math.sqrt(r * r - y * y), r)


# Left convex unless biconcave; right convex for biconvex, concave for meniscus and biconcave.
outward_left = -1 if form == 3 else 1
outward_right = -1 if form == 0 else 1
for polyline, vertex, r, outward in ((profiles[0], 0.0, r1, outward_left), (profiles[1], thickness, r2, outward_right)):
    points = [(p[0], p[1]) for p in polyline.get_points("xy")]
    ys = [p[1] for p in points]
    assert abs(ys[0] + h) < 1e-12 and abs(ys[-1] - h) < 1e-12, (ys[0], ys[-1])
    assert any(abs(x - vertex) < 1e-12 and y == 0 for x, y in points), "no vertex"
    assert max(math.dist(a, b) for a, b in zip(points, points[1:])) <= 0.01 + 1e-12
    for x, y in points:
        want = vertex if form == 1 and vertex != 0 else vertex + outward * sag(abs(r), abs(y))
        assert abs(x - want) < 1e-9, (x, y, want)
edges = [e for e in msp if e.dxf.layer == "EDGE"]
assert len(edges) == 2
for e in edges:
    assert abs(abs(e.dxf.start.y) - h) < 1e-12 and abs(abs(e.dxf.end.y) - h) < 1e-12
axis = [e for e in msp if e.dxf.layer == "AXIS"]
assert len(axis) == 1 and abs(axis[0].dxf.start.x + 1) < 1e-12 and abs(axis[0].dxf.end.x - thickness - 1) < 1e-12
texts = " ".join(e.dxf.text for e in msp if e.dxf.layer == "DIM")
assert "D " in texts and "T " in texts and "R1 " in texts, texts
print("dxf ok")
