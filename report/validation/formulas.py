"""The published formulas the report sets the simulation against, written out
with their sources (also in docs/reference/README.md)."""
from __future__ import annotations

import math


def eta_reuter(z):
    """Reuter (1972): eta = -0.0254 + 0.016 Z - 1.86e-4 Z^2 + 8.3e-7 Z^3 (no energy dependence).
    W. Reuter, Proc. 6th Int. Conf. on X-ray Optics and Microanalysis (Univ. of Tokyo
    Press, 1972) p. 121; quoted in L. Reimer, Scanning Electron Microscopy, 2nd ed.
    (Springer, 1998)."""
    return -0.0254 + 0.016 * z - 1.86e-4 * z ** 2 + 8.3e-7 * z ** 3


def eta_heinrich(z):
    """Heinrich (1981): eta = 0.5 - 0.228e-4 (80 - Z) |80 - Z|^1.3 (no energy dependence).
    K. F. J. Heinrich, Electron Beam X-Ray Microanalysis (Van Nostrand Reinhold, 1981)."""
    return 0.5 - 0.228e-4 * (80.0 - z) * abs(80.0 - z) ** 1.3


def eta_august(z, e_kev):
    """August and Wernisch (1989): the Hunger-Kuechler (1979) form
    eta = C(Z) E0^m(Z), m = 0.1382 - 0.9211/sqrt(Z),
    C = 0.1904 - 0.2236 lnZ + 0.1292 ln^2 Z - 0.01491 ln^3 Z, times (0.9987 + 2.167e-4 Z),
    E0 in keV. H.-J. August and J. Wernisch, phys. stat. sol. (a) 114, 629 (1989)."""
    lz = math.log(z)
    c = 0.1904 - 0.2236 * lz + 0.1292 * lz ** 2 - 0.01491 * lz ** 3
    return c * (0.9987 + 2.167e-4 * z) * e_kev ** (0.1382 - 0.9211 / math.sqrt(z))


def ko_range_nm(z, a, rho, e_kev):
    """Kanaya-Okayama range R (um) = 0.0276 A E0^1.67 / (Z^0.89 rho), returned in nm.
    K. Kanaya and S. Okayama, J. Phys. D: Appl. Phys. 5, 43 (1972)."""
    return 1000.0 * 0.0276 * a * e_kev ** 1.67 / (z ** 0.89 * rho)


def eta_arnal(z, tilt_deg):
    """Arnal, Verdier and Vincensini (1969): eta(theta) = (1 + cos theta)^(-9/sqrt(Z)),
    theta the angle between the beam and the surface normal. A fit; no energy dependence.
    F. Arnal, P. Verdier and P.-D. Vincensini, C. R. Acad. Sci. Paris 268, 1526 (1969)."""
    return (1.0 + math.cos(math.radians(tilt_deg))) ** (-9.0 / math.sqrt(z))
