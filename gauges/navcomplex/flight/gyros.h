// Vertical gyros: their errors, indicated errors and failure flags (the model joins later).
#pragma once

#include <cstdint>

namespace navcomplex {

// ---- read from other systems: none until the model lands.

// ---- owned; the SORB_ and two_ark_ values are saved with the flight under their own names ----
extern double SORB_cgv1_error_tang;  // gyro 1 pitch error (indicated minus true), degrees
extern double SORB_cgv1_error_kren;  // gyro 1 bank error
extern double SORB_cgv2_error_tang;
extern double SORB_cgv2_error_kren;
extern double SORB_cgv3_error_tang;
extern double SORB_cgv3_error_kren;
extern double Cgv1PitchErrorOut;  // not saved: working errors the indications use
extern double Cgv1BankErrorOut;
extern double Cgv2PitchErrorOut;
extern double Cgv2BankErrorOut;
extern double Cgv3PitchErrorOut;
extern double Cgv3BankErrorOut;
extern int32_t Cgv1Failed;  // not saved: gyro failure flags
extern int32_t Cgv2Failed;
extern int32_t Cgv3Failed;

// ---- published: none until the model lands (published names are given above).

}  // namespace navcomplex
