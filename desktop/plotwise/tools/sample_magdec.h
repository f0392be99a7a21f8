// The variation grid of the sample simulator folder (desktop/sample-sim/Scenery/BASE/Scenery/
// magdec.bgl), in the layout the route calculator reads (data/magvar.h): a header of zeros, then
// one signed 16-bit value per whole degree, 360 columns of longitude of 181 rows of latitude.
//
// The values come from the main geomagnetic field of epoch 2020 to degree and order 3 (the
// International Geomagnetic Reference Field's Gauss coefficients), on a sphere at the Earth's
// surface: a smooth field that gives today's declination to within a few degrees over most of
// the world (Moscow 10 E, London 1 E, New York 10 W, Sydney 13 E). So low a degree misses the
// field's finer shape, by some degrees in the Urals, so near the places of the sample route
// database the field is bent to the variations that database stores (kSamplePlaces, near the real
// ones): the cell of each place holds its figure, and the correction fades out within
// kSampleReachDegrees of the places. A point of the sample database saved unchanged thus keeps
// its variation. Sample data for trying the program, not for navigation.
#pragma once

#include <QByteArray>
#include <algorithm>
#include <cmath>

#include "data/magvar.h"

namespace plotwise::sample {

struct Legendre {
  double p;   // Schmidt semi-normalised P(n, m) of cos(colatitude)
  double dp;  // its derivative by the colatitude
};

// x = cos(colatitude), s = sin(colatitude); degrees 1 to 3.
inline Legendre SchmidtLegendre(int n, int m, double x, double s) {
  const double r3 = std::sqrt(3.0), r38 = std::sqrt(3.0 / 8), r15 = std::sqrt(15.0) / 2,
               r58 = std::sqrt(5.0 / 8);
  switch (n * 10 + m) {
    case 10:
      return {x, -s};
    case 11:
      return {s, x};
    case 20:
      return {(3 * x * x - 1) / 2, -3 * x * s};
    case 21:
      return {r3 * x * s, r3 * (x * x - s * s)};
    case 22:
      return {r3 / 2 * s * s, r3 * s * x};
    case 30:
      return {(5 * x * x * x - 3 * x) / 2, -1.5 * s * (5 * x * x - 1)};
    case 31:
      return {r38 * s * (5 * x * x - 1), r38 * (x * (5 * x * x - 1) - 10 * x * s * s)};
    case 32:
      return {r15 * x * s * s, r15 * s * (2 * x * x - s * s)};
    default:  // 33
      return {r58 * s * s * s, 3 * r58 * s * s * x};
  }
}

// Declination in degrees east at a position in degrees.
inline double Declination(double latitude, double longitude) {
  constexpr double kPi = 3.14159265358979323846;
  // g and h of degree n and order m, nanotesla.
  struct Term {
    int n, m;
    double g, h;
  };
  constexpr Term kTerms[] = {
      {1, 0, -29404.8, 0.0},   {1, 1, -1450.9, 4652.5}, {2, 0, -2499.6, 0.0},
      {2, 1, 2982.0, -2991.6}, {2, 2, 1677.0, -734.6},  {3, 0, 1363.2, 0.0},
      {3, 1, -2381.2, -82.1},  {3, 2, 1236.2, 241.9},   {3, 3, 525.7, -543.4},
  };
  const double theta = (90.0 - latitude) * kPi / 180;  // colatitude
  const double phi = longitude * kPi / 180;
  const double x = std::cos(theta);
  const double s = std::sin(theta);
  // The field's northward and eastward parts at the surface (common factors left out).
  double north = 0, east = 0;
  for (const Term& t : kTerms) {
    const Legendre l = SchmidtLegendre(t.n, t.m, x, s);
    const double c = std::cos(t.m * phi), sn = std::sin(t.m * phi);
    north += (t.g * c + t.h * sn) * l.dp;
    if (s > 1e-9) east += t.m * (t.g * sn - t.h * c) * l.p / s;
  }
  return std::atan2(east, north) * 180 / kPi;
}

// A place of the sample route database (data/sample_db.sql) and the variation stored for it there,
// degrees east. Its grid cell is the one the route calculator addresses for its coordinates.
struct SamplePlace {
  const char* lat;
  const char* lon;
  double variation;
};
inline constexpr SamplePlace kSamplePlaces[] = {
    {"N55*58.35", "E037*24.89", 11.0},  // Moscow Sheremetyevo
    {"N59*48.02", "E030*15.75", 10.0},  // St Petersburg Pulkovo
    {"N56*44.59", "E060*48.18", 13.0},  // Yekaterinburg Koltsovo
    {"N55*36.35", "E049*16.70", 11.0},  // Kazan
    {"N56*51.50", "E035*54.00", 10.5},  // Tver
    {"N57*52.00", "E034*03.00", 10.0},  // Bologoye
    {"N59*07.00", "E031*41.00", 10.0},  // Chudovo
    {"N56*08.00", "E040*24.00", 11.0},  // Vladimir
    {"N57*30.00", "E056*00.00", 13.0},  // Perm crossing
};
inline constexpr double kSampleReachDegrees = 12.0;

// Angular distance in degrees between two positions in degrees.
inline double ArcDegrees(double lat1, double lon1, double lat2, double lon2) {
  constexpr double kRad = 3.14159265358979323846 / 180;
  const double c = std::sin(lat1 * kRad) * std::sin(lat2 * kRad) +
                   std::cos(lat1 * kRad) * std::cos(lat2 * kRad) * std::cos((lon2 - lon1) * kRad);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kRad;
}

// The grid's variation at a cell: the field, bent to the sample places near them. The correction
// is the places' differences from the field weighted by inverse square distance (so each place's
// own cell gets exactly its figure), faded to nothing at kSampleReachDegrees from the nearest.
inline double SampleVariation(int row, int column) {
  const double lat = row - 90.0, lon = column;
  double weighted = 0, weights = 0, nearest = 180;
  for (const SamplePlace& place : kSamplePlaces) {
    const auto cell = MagVarCellFor(place.lat, place.lon);
    if (!cell) continue;
    const double placeLat = cell->row - 90.0, placeLon = cell->column;
    const double difference = place.variation - Declination(placeLat, placeLon);
    if (cell->row == row && cell->column == column) return place.variation;
    const double d = ArcDegrees(lat, lon, placeLat, placeLon);
    nearest = std::min(nearest, d);
    weighted += difference / (d * d);
    weights += 1 / (d * d);
  }
  const double field = Declination(lat, lon);
  if (nearest >= kSampleReachDegrees || weights == 0) return field;
  const double fade = (1 - nearest / kSampleReachDegrees) * (1 - nearest / kSampleReachDegrees);
  return field + fade * weighted / weights;
}

// The whole file.
inline QByteArray MagDecFile() {
  QByteArray bytes(kMagVarGridOffset, '\0');
  bytes.reserve(kMagVarGridOffset + 2 * kMagVarColumns * kMagVarRows);
  for (int column = 0; column < kMagVarColumns; ++column) {
    for (int row = 0; row < kMagVarRows; ++row) {
      const double units = std::round(SampleVariation(row, column) * 65536 / 360);
      const auto value =
          static_cast<quint16>(static_cast<qint16>(std::clamp(units, -32768.0, 32767.0)));
      bytes.append(static_cast<char>(value & 0xFF));
      bytes.append(static_cast<char>(value >> 8));
    }
  }
  return bytes;
}

}  // namespace plotwise::sample
