#include "beam/incidentRay.h"
#include "sample/mySample.h"
#include <cmath>
#include <numbers>

IncidentRay IncidentRayOnto(const _Campione& s) {
  IncidentRay r;
  r.source = {0.0, 200.0, 0.0};
  r.entry.x = 0.0, r.entry.z = 0.0;

  double sopra = s.centroY + s.dimY / 2;
  double sotto = s.centroY - s.dimY / 2;
  double colpito = s.densitaMedia != 0.0 ? 1.0 : 0.0;
  if (r.source.x < s.centroX - s.dimX / 2 || r.source.x > s.centroX + s.dimX / 2) colpito = 0.0;
  if (r.source.z < s.centroZ - s.dimZ / 2 || r.source.z > s.centroZ + s.dimZ / 2) colpito = 0.0;
  sopra *= colpito;
  sotto *= colpito;
  r.entry.y = sopra == sotto ? -99999999.0 : sopra;
  r.entry.y -= s.dimY / 900000;  // just inside the top face
  return r;
}

PointUm TiltedSource(const PointUm& entry, double tiltDeg) {
  const double a = tiltDeg * std::numbers::pi / 180;
  return {entry.x - 200 * std::sin(a), entry.y + 200 * std::cos(a), entry.z};
}
