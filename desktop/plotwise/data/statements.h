// The shared data sets of the route database as SQLite statements. Every value that comes from
// the user or a file enters through a named parameter; row codes bind as integers.
#pragma once

namespace plotwise::sql {

// Routes list, opened at start-up and kept open.
inline constexpr char kQRoutes[] =
    "SELECT Routes.Code, Routes.Name, Routes.S, Routes.Vilka, Routes.FL, Routes.AP_V, "
    "Routes.AP_P, Routes.Dep_ID, Routes.Dest_ID, Routes.FCalc "
    "FROM Routes "
    "ORDER BY Routes.Name, Routes.S";

// A route's points for the route editor; :route is the route's code.
inline constexpr char kQPPM[] =
    "SELECT Points.Number, Points.Code, Points.Punkt, Punkts.ID, Punkts.Name, Punkts.Name, "
    "Punkts.FHMS, Punkts.Type, Punkts.LAT, Punkts.LON, Points.MPU, Points.S, Points.RSBN, "
    "RSBN.ID, RSBN.Name, RSBN.FVOR, Points.Dm "
    "FROM (Points INNER JOIN Punkts ON Points.Punkt = Punkts.Code) "
    "LEFT JOIN RSBN ON Points.RSBN = RSBN.Code "
    "WHERE Points.Route = :route "
    "ORDER BY Points.Number";

// A route's points with everything the exports and the report need. RSBN is the leg's
// correction beacon, RSBN_1 the beacon assigned to the point itself. A beacon's text is its
// channel, or its frequency when it has none (a VOR-DME: an empty channel, NULL in older files).
inline constexpr char kQP[] =
    "SELECT Points.Number, Points.Punkt, Punkts.ID, Punkts.Name, Punkts.Type, Punkts.Freq, "
    "Punkts.LAT, Punkts.LON, Punkts.MS, Punkts.FHMS, Punkts.H, Punkts.ATIS, "
    "ifnull(RSBN_1.ID, '') || ' ' || ifnull(RSBN_1.Name, '') || ' ' || "
    "ifnull(CASE WHEN RSBN_1.Channel <> '' THEN RSBN_1.Channel ELSE RSBN_1.Freq END, '') "
    "AS RSBNKorr, "
    "ifnull(CASE WHEN RSBN_1.Channel <> '' THEN RSBN_1.Channel ELSE RSBN_1.Freq END, '') "
    "AS BFreqs, "
    "Punkts.H_PER, Punkts.FL_PER, Points.OZMPU_V, Points.OZMPU_P, Points.S, Points.LUR, "
    "Points.Sp, Points.P_V, Points.P_P, Points.MPU, Points.IPU, Points.RSBN, RSBN.ID, "
    "Points.Sm, Points.Zm, Points.UKm, Points.Am, Points.Dm, RSBN.Name, RSBN.FVOR, RSBN.Freq, "
    "RSBN.Channel, CASE WHEN Points.RSBN IS NOT NULL THEN 1 ELSE 0 END AS FBeacon, "
    "RSBN.Channel, RSBN.FVOR, RSBN.Angle "
    "FROM ((Points INNER JOIN Punkts ON Points.Punkt = Punkts.Code) "
    "LEFT JOIN RSBN ON Points.RSBN = RSBN.Code) "
    "LEFT JOIN RSBN AS RSBN_1 ON Punkts.RSBN = RSBN_1.Code "
    "WHERE Points.Route = :route "
    "ORDER BY Points.Number";

inline constexpr char kQPunkts[] =
    "SELECT Punkts.Code, Punkts.ID, Punkts.Name, Punkts.Type, Punkts.Freq, Punkts.LAT, "
    "Punkts.LON, Punkts.MS, Punkts.FHMS, Punkts.H, Punkts.ATIS, Punkts.RSBN, "
    "ifnull(RSBN.ID, '') || ' ' || ifnull(RSBN.Name, '') AS RSBNName, Punkts.H_PER, "
    "Punkts.FL_PER "
    "FROM Punkts LEFT JOIN RSBN ON Punkts.RSBN = RSBN.Code "
    "ORDER BY Punkts.ID";

inline constexpr char kQPSel[] =
    "SELECT Punkts.Code, Punkts.ID, Punkts.Name, Punkts.Type, Punkts.LAT, Punkts.LON "
    "FROM Punkts "
    "ORDER BY Punkts.ID";

// Airports, for the departure (QAPFrom) and the destination (QAPTo) choice.
inline constexpr char kQAirports[] =
    "SELECT Punkts.Code, Punkts.ID, Punkts.Name, Punkts.LAT, Punkts.LON, Punkts.H "
    "FROM Punkts "
    "WHERE Punkts.Type = 'Airport' "
    "ORDER BY Punkts.ID";

inline constexpr char kQRSBN[] =
    "SELECT RSBN.Code, RSBN.ID, RSBN.Name, RSBN.LAT, RSBN.LON, RSBN.Freq, RSBN.FVOR, "
    "RSBN.Angle, RSBN.Channel, "
    "ifnull(RSBN.ID, '') || ' (' || ifnull(RSBN.Name, '') || ')' AS LongName "
    "FROM RSBN "
    "ORDER BY RSBN.ID";

// Beacons within range, nearest first; the beacon choice filters them on FVOR as it shows them.
inline constexpr char kQM[] =
    "SELECT RSBNSelect.RSBN, RSBN.ID, RSBN.Code, RSBN.Name, RSBN.FVOR, RSBNSelect.L "
    "FROM RSBNSelect INNER JOIN RSBN ON RSBNSelect.RSBN = RSBN.Code "
    "ORDER BY RSBNSelect.L";

// The runways of the airport :ap.
inline constexpr char kQAP[] =
    "SELECT Runways.Code, Runways.AP, Runways.Runway, Runways.DPRM, Runways.BPRM, "
    "Runways.TMCourse, Runways.ILSFreq, Runways.Type, Runways.IZPU_P, Runways.Zm_P, "
    "Runways.Sm_P, Runways.FT, Runways.TLat, Runways.TLon, Runways.TMCourse, Runways.TMS, "
    "Runways.TFHMS "
    "FROM Runways "
    "WHERE Runways.AP = :ap "
    "ORDER BY Runways.Runway";

// The runways of the airport :ap as the route report prints them (Q2 and Q3).
inline constexpr char kQRunways[] =
    "SELECT Runways.Code, Runways.AP, Runways.Runway, Runways.DPRM, Runways.BPRM, "
    "Runways.ILSFreq, Runways.TMCourse, Runways.Type, Runways.IZPU_P, Runways.Zm_P, "
    "Runways.Sm_P "
    "FROM Runways "
    "WHERE Runways.AP = :ap";

// The runways of the airport :ap whose threshold is defined.
inline constexpr char kQVPP[] =
    "SELECT Runways.Code, Runways.AP, Runways.Runway, Runways.FT, Runways.TLat, Runways.TLon, "
    "Runways.TMCourse, Runways.TMS, Runways.TFHMS "
    "FROM Runways "
    "WHERE Runways.AP = :ap AND Runways.FT = 1 "
    "ORDER BY Runways.Runway";

// Airports with at least one runway whose threshold is defined.
inline constexpr char kQGOAP[] =
    "SELECT Punkts.Code, Punkts.Type, Punkts.ID, Punkts.Name, Sum(Runways.FT) AS FFT "
    "FROM Punkts LEFT JOIN Runways ON Runways.AP = Punkts.Code "
    "GROUP BY Punkts.Code, Punkts.Type, Punkts.ID, Punkts.Name "
    "HAVING Punkts.Type = 'Airport' AND Sum(Runways.FT) > 0 "
    "ORDER BY Punkts.ID";

// The MO points of the airport :ap (QGOPunkts and QGOP).
inline constexpr char kQGOPunkts[] =
    "SELECT GOPunkts.Code, GOPunkts.AP, GOPunkts.ID, GOPunkts.Lat, GOPunkts.Lon "
    "FROM GOPunkts "
    "WHERE GOPunkts.AP = :ap "
    "ORDER BY GOPunkts.ID";

inline constexpr char kQPGO[] = "SELECT GOCalc.* FROM GOCalc";
inline constexpr char kABeacon[] = "SELECT * FROM RSBN";
inline constexpr char kAGOCalc[] = "SELECT * FROM GOCalc";

// The points and beacon data of the route :route, in route order, for the calculation.
inline constexpr char kCalcRoute[] =
    "SELECT Routes.Code, Routes.Name, Points.Code AS PointCode, Points.Number, "
    "Points.OZMPU_V, Points.OZMPU_P, Points.LUR, Punkts.Code AS PunktCode, Punkts.LAT AS LAT, "
    "Punkts.LON AS LON, Punkts.MS AS MS, RSBN.Code AS BeaconCode, RSBN.LAT AS MLAT, "
    "RSBN.LON AS MLON, RSBN.Angle AS VORAngle "
    "FROM ((Routes LEFT JOIN Points ON Routes.Code = Points.Route) "
    "LEFT JOIN Punkts ON Points.Punkt = Punkts.Code) "
    "LEFT JOIN RSBN ON Points.RSBN = RSBN.Code "
    "WHERE Routes.Code = :route "
    "ORDER BY Points.Number";

}  // namespace plotwise::sql
