"""Reads a lens section DXF back with ezdxf, independently of the writer, and checks it:
audit, header, layers, one polyline per side from rim to rim through the vertex, points on the
sphere's formula, edges, the chain-lined axis, the dimensions with their blocks and measured
values, a dimension style that says what the blocks draw, a text style with Japanese glyphs and
carets escaped. Arguments: FILE R1 R2 THICKNESS LENS_SIZE FORM [EFFECTIVE_DIAMETER]."""
import math
import sys

import ezdxf

path, r1, r2, thickness, size, form = sys.argv[1], *map(float, sys.argv[2:6]), int(sys.argv[6])
effective = float(sys.argv[7]) if len(sys.argv) > 7 else None
from ezdxf import recover

doc, repaired = recover.readfile(path)
assert not repaired.fixes and not repaired.errors, [f.message for f in repaired.fixes + repaired.errors]
auditor = doc.audit()
assert not auditor.has_errors, [e.message for e in auditor.errors]
layers = {layer.dxf.name for layer in doc.layers}
assert {"PROFILE", "EDGE", "AXIS", "DIM", "TABLE"} <= layers, layers
assert doc.layers.get("AXIS").dxf.linetype.upper() == "CENTER"
assert "CENTER" in doc.linetypes
# Millimetres, metric.
assert doc.header.get("$INSUNITS") == 4 and doc.header.get("$MEASUREMENT") == 1, (
    doc.header.get("$INSUNITS"), doc.header.get("$MEASUREMENT"))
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
texts = " ".join(e.dxf.text for e in msp if e.dxf.layer == "TABLE")
assert "D " in texts and "T " in texts and "R1 " in texts, texts
# Real dimensions, each drawn by its own block of lines, arrows and text; what they measure is the lens.
dims = [e for e in msp if e.dxftype() == "DIMENSION"]
assert all(d.dxf.layer == "DIM" for d in dims)
for d in dims:
    block = d.get_geometry_block()
    assert block is not None and block.name.startswith("*D"), d.dxf.geometry
    kinds = {e.dxftype() for e in block}
    assert {"LINE", "SOLID", "TEXT"} <= kinds, kinds
    # A CAD program rebuilds the dimension from its style: it must say what the block draws.
    style = doc.dimstyles.get(d.dxf.dimstyle)
    texts_in_block = [e for e in block if e.dxftype() == "TEXT"]
    for t in texts_in_block:
        assert abs(style.dxf.dimtxt - t.dxf.height) < 1e-9, (style.dxf.dimtxt, t.dxf.height)
        assert t.dxf.style == style.dxf.dimtxsty, (t.dxf.style, style.dxf.dimtxsty)
    assert abs(style.dxf.dimasz - texts_in_block[0].dxf.height) < 1e-9
    assert style.dxf.dimdec == 4 and style.dxf.dimzin == 8, (style.dxf.dimdec, style.dxf.dimzin)
    # LibreCAD rebuilds dimensions from the header's settings: they say the same.
    for var, want in (("$DIMTXT", style.dxf.dimtxt), ("$DIMASZ", style.dxf.dimasz), ("$DIMDEC", 4), ("$DIMZIN", 8)):
        assert abs(doc.header.get(var) - want) < 1e-9, (var, doc.header.get(var), want)
    # An explicit figure is what the block shows, so a CAD program does not round it again.
    if "<>" not in d.dxf.text:
        assert any(t.dxf.text == d.dxf.text for t in texts_in_block), (d.dxf.text, [t.dxf.text for t in texts_in_block])
# Every text names a style whose font has Japanese glyphs (IPAPGothic for ezdxf and other CAD
# programs; the style's name is LibreCAD's own Unicode font).
for e in list(msp.query("TEXT")) + [t for d in dims for t in d.get_geometry_block() if t.dxftype() == "TEXT"]:
    text_style = doc.styles.get(e.dxf.style)
    assert text_style.dxf.font == "IPAPGothic", (e.dxf.style, text_style.dxf.font)
    assert text_style.get_xdata("ACAD")[0].value == "IPAPGothic"
    # A caret starts a control code: each one written is escaped as "^ ".
    raw = e.dxf.text
    assert all(raw[i + 1:i + 2] == " " for i, c in enumerate(raw) if c == "^"), raw
    if "Σ" in raw:
        assert "h^i" in e.plain_text(), e.plain_text()
measured = {d.dxf.text: round(d.get_measurement(), 9) for d in dims}
diameter = [v for t, v in measured.items() if t.startswith("%%c<>")]
assert diameter == [size], measured
assert [v for t, v in measured.items() if t.startswith("<>")] == [thickness], measured
if effective is not None:
    assert [d.get_measurement() for d in dims if d.dxf.text == "%%ce <>"] == [effective, effective], measured
print("dxf ok")
