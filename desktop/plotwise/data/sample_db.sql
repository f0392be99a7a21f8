-- Sample route database: a few airports of central Russia and the Urals with their runways,
-- radio beacons and intersections, and two routes. Airport positions are the published ones
-- rounded to a hundredth of a minute, elevations (H) the published ones in feet; runway courses
-- follow the runway numbers; beacon frequencies and channels are examples for trying the program,
-- not for navigation. The magnetic variations (MS, the thresholds' TMS, the VOR-DMEs' Angle) are
-- those of the sample simulator folder's variation grid at each position, which is made to hold
-- them (tools/sample_magdec.h), so that a point saved unchanged keeps its variation. Short-range
-- beacons have the angle 0 and the range 360 km that the beacon editor gives them.

INSERT INTO RSBN (Code, ID, Name, LAT, LON, Freq, FVOR, Angle, Channel, Range) VALUES
  (1, 'SHR', 'Sheremetyevo', 'N55*58.60', 'E037*25.80', '', 0, 0.0, '35', 360),
  (2, 'PLK', 'Pulkovo', 'N59*48.30', 'E030*16.80', '', 0, 0.0, '22', 360),
  (3, 'KLC', 'Koltsovo', 'N56*44.40', 'E060*47.60', '', 0, 0.0, '41', 360),
  (4, 'BLG', 'Bologoye', 'N57*52.00', 'E034*03.00', '114.30', 1, 10.0, '', 200),
  (5, 'KZN', 'Kazan', 'N55*36.60', 'E049*17.60', '113.60', 1, 11.0, '', 200);

INSERT INTO Punkts (Code, ID, Name, Type, Freq, LAT, LON, MS, FHMS, H, ATIS, RSBN, H_PER, FL_PER)
VALUES
  (1, 'UUEE', 'Moscow Sheremetyevo', 'Airport', '', 'N55*58.35', 'E037*24.89', 11.0, 0, 630,
   '128.50', 1, 1800, 2100),
  (2, 'ULLI', 'St Petersburg Pulkovo', 'Airport', '', 'N59*48.02', 'E030*15.75', 10.0, 0, 78,
   '125.20', 2, 1800, 2100),
  (3, 'USSS', 'Yekaterinburg Koltsovo', 'Airport', '', 'N56*44.59', 'E060*48.18', 13.0, 0, 764,
   '126.25', 3, 1800, 2100),
  (4, 'UWKD', 'Kazan', 'Airport', '', 'N55*36.35', 'E049*16.70', 11.0, 0, 411, '126.60', 5,
   1800, 2100),
  (5, 'TVR', 'Tver', 'Intersection', '', 'N56*51.50', 'E035*54.00', 10.5, 0, 459, NULL, NULL,
   NULL, NULL),
  (6, 'BLG', 'Bologoye', 'VOR', '114.30', 'N57*52.00', 'E034*03.00', 10.0, 0, 656, NULL, NULL,
   NULL, NULL),
  (7, 'CHD', 'Chudovo', 'NDB', '0.590', 'N59*07.00', 'E031*41.00', 10.0, 0, 131, NULL, NULL,
   NULL, NULL),
  (8, 'VLD', 'Vladimir', 'NDB', '0.465', 'N56*08.00', 'E040*24.00', 11.0, 0, 525, NULL, NULL,
   NULL, NULL),
  (9, 'KZN', 'Kazan', 'VOR', '113.60', 'N55*36.60', 'E049*17.60', 11.0, 0, 394, NULL, NULL, NULL,
   NULL),
  (10, 'PRM', 'Perm crossing', 'Intersection', '', 'N57*30.00', 'E056*00.00', 13.0, 0, 492, NULL,
   NULL, NULL, NULL);

INSERT INTO Runways (AP, Runway, DPRM, BPRM, TMCourse, ILSFreq, Type, FT, TLat, TLon, TMS, TFHMS)
VALUES
  (1, '06L', '', '', 64.0, '', 'Concrete', 1, 'N55*57.60', 'E037*23.00', 11.0, 0),
  (1, '24R', '', '', 244.0, '', 'Concrete', 1, 'N55*58.90', 'E037*27.10', 11.0, 0),
  (2, '10L', '', '', 96.0, '', 'Concrete', 1, 'N59*48.50', 'E030*13.90', 10.0, 0),
  (2, '28R', '', '', 276.0, '', 'Concrete', 1, 'N59*48.00', 'E030*17.80', 10.0, 0),
  (3, '08R', '', '', 83.0, '', 'Concrete', 1, 'N56*44.30', 'E060*46.60', 13.0, 0),
  (3, '26L', '', '', 263.0, '', 'Concrete', 1, 'N56*44.70', 'E060*49.80', 13.0, 0),
  (4, '11', '', '', 107.0, '', 'Concrete', 0, NULL, NULL, NULL, 0);

INSERT INTO Routes (Code, Name, S, Vilka, FL, AP_V, AP_P, Dep_ID, Dest_ID, FCalc) VALUES
  (1, 'Moscow - St Petersburg', NULL, NULL, 8100, 'UUEE', 'ULLI', NULL, NULL, 0),
  (2, 'Moscow - Yekaterinburg', NULL, NULL, 10100, 'UUEE', 'USSS', NULL, NULL, 0);

INSERT INTO Points (Route, Number, Punkt, RSBN) VALUES
  (1, 1, 1, NULL),
  (1, 2, 5, 4),
  (1, 3, 6, NULL),
  (1, 4, 7, 2),
  (1, 5, 2, NULL),
  (2, 1, 1, NULL),
  (2, 2, 8, NULL),
  (2, 3, 9, 5),
  (2, 4, 10, 3),
  (2, 5, 3, NULL);
