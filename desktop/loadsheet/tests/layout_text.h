// A small cabin layout for tests: two seat rows, seven holds, six tanks, three equipment items.
#pragma once

#include <string>

namespace loadsheet::testing {

// Seven holds and six tanks, each with an arm (length) and a capacity (weight). A layout is
// refused without holds, so tests that build their own seat or equipment sections add this block.
inline std::string HoldsAndTanks() {
  return "[cargo]\n"
         "max_cargo=7\n"
         "cargo_length.0=-7.5\ncargo_weight.0=1200\n"
         "cargo_length.1=-6.0\ncargo_weight.1=1100\n"
         "cargo_length.2=-4.5\ncargo_weight.2=1000\n"
         "cargo_length.3=-3.0\ncargo_weight.3=900\n"
         "cargo_length.4=4.0\ncargo_weight.4=1500\n"
         "cargo_length.5=5.5\ncargo_weight.5=1400\n"
         "cargo_length.6=7.0\ncargo_weight.6=1300\n"
         "[fuel]\n"
         "max_fuel=6\n"
         "fuel_length.0=0.6\nfuel_weight.0=3300\n"
         "fuel_length.1=1.2\nfuel_weight.1=9500\n"
         "fuel_length.2=2.0\nfuel_weight.2=5425\n"
         "fuel_length.3=0.2\nfuel_weight.3=6000\n"
         "fuel_length.4=1.2\nfuel_weight.4=9500\n"
         "fuel_length.5=2.0\nfuel_weight.5=5425\n";
}

// The two point lines give 4 + 6 seats, matching number_seat=10. The second line puts spaces after
// its commas. The equip lines are one checked but disabled pilots entry, one checked cabin crew
// entry, and one unchecked food entry.
inline std::string SmallLayout() {
  return "[main]\n"
         "title=#200\n"
         "path_img_file=\\img\\Cabin.png\n"
         "number_seat=10\n"
         "[point]\n"
         "max_point=2\n"
         "point.0=4,1,120,10,30,60,80\n"
         "row.0=-9.25\n"
         "point.1=6, 0, 150, 5, 20, 35, 55, 70, 85\n"
         "row.1=-8.4\n" +
         HoldsAndTanks() +
         "[eqipment]\n"
         "max_equip=3\n"
         "equip.0=#210,-10.5,240,1,0,10,3\n"
         "equip.1=Cabin crew,2.0,280,1,1,20,4\n"
         "equip.2=Food,3.0,150,0,1,30,0\n";
}

}  // namespace loadsheet::testing
