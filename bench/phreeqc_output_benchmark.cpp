// phreeqc_output_benchmark write <megabytes> <path>: writes an output file as a long PHREEQC
// transport run does (every cell of every shift described), without an ERROR line.
// phreeqc_output_benchmark scan <path>: reads it as a run reads PHREEQC's output file and
// prints what it found, so the caller can see that the whole file was read.
// phreeqc_output_benchmark selected <megabytes> <path>: writes a selected output of that size
// as PHREEQC lays it out (cells right-aligned in 12 characters, each followed by a tab), with
// the columns k_red, Ca, Mg and pH; its last row holds k_red 1.0000e-03.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/phreeqc/phreeqc_output_scan.hpp"

namespace {

// One cell of one shift, in the layout PHREEQC 3.8.9 prints: banners, a tab-indented
// composition, right-aligned descriptions and the species table.
std::string cell_block(unsigned shift, unsigned cell) {
  char numbers[64];
  std::snprintf(numbers, sizeof numbers, "%u.%03u", shift % 1000, cell % 1000);
  std::string n(numbers);
  return "Transport step " + std::to_string(shift) + ". Cell " + std::to_string(cell) +
         ".\n\n"
         "Using solution " + std::to_string(cell) + ".\t\n\n"
         "-----------------------------Solution composition------------------------------\n\n"
         "\tElements           Molality       Moles\n\n"
         "\tCl                1.007e-03   1.007e-03\n"
         "\tNa                1.007e-03   1.007e-03\n\n"
         "----------------------------Description of solution----------------------------\n\n"
         "                                       pH  =   7.000      Charge balance\n"
         "                                       pe  =  11.171      Adjusted to redox equilibrium\n"
         "      Specific Conductance (\xC2\xB5S/cm,  25\xC2\xB0""C)  = 123\n"
         "                          Density (g/cm\xC2\xB3)  =   0.99709\n"
         "                               Volume (L)  =   " + n + "\n"
         "                 Ionic strength (mol/kgw)  =   1.007e-03\n"
         "                       Mass of water (kg)  =   1.000e+00\n"
         "                         Temperature (\xC2\xB0""C)  =  25.00\n"
         "                               Iterations  =  21\n\n"
         "----------------------------Distribution of species----------------------------\n\n"
         "                                               Log       Log       Log    mole V\n"
         "   Species          Molality    Activity  Molality  Activity     Gamma   cm\xC2\xB3/mol\n\n"
         "   OH-             1.049e-07   1.012e-07    -6.979    -6.995    -0.016     -4.11\n"
         "   H+              1.035e-07   1.000e-07    -6.985    -7.000    -0.015      0.00\n"
         "   H2O             5.551e+01   1.000e+00     1.744    -0.000     0.000     18.07\n"
         "Cl            1.007e-03\n"
         "   Cl-             1.007e-03   9.649e-04    -2.997    -3.016    -0.016     18.07\n"
         "Na            1.007e-03\n"
         "   Na+             1.007e-03   9.652e-04    -2.997    -3.015    -0.015     -1.48\n\n"
         "------------------------------Saturation indices-------------------------------\n\n"
         "  Phase               SI** log IAP   log K(298 K,   1 atm)\n\n"
         "  Halite           -7.59     -6.02    1.57  NaCl\n\n";
}

int write(std::size_t bytes, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "   Input file: transport.pqi\n  Output file: transport.out\nDatabase file: ../db/phreeqc.dat\n\n";
  std::size_t written = 0;
  for (unsigned shift = 1; written < bytes; ++shift) {
    for (unsigned cell = 1; cell <= 40 && written < bytes; ++cell) {
      std::string block = cell_block(shift, cell);
      out << block;
      written += block.size();
    }
  }
  return out ? 0 : 1;
}

int selected(std::size_t bytes, const char* path) {
  std::ofstream out(path, std::ios::binary);
  out << "       k_red\t          Ca\t          Mg\t          pH\t\n";
  char row[128];
  for (std::size_t written = 0, i = 0; written < bytes; ++i) {
    double k = written + 256 >= bytes ? 1e-3 : 1e-5 * static_cast<double>(i % 997 + 1);
    int length = std::snprintf(row, sizeof row, "%12.4e\t%12.4e\t%12.4e\t%12g\t\n", k, 1e-3, 2e-4, 7.2);
    out.write(row, length);
    written += static_cast<std::size_t>(length);
  }
  return out ? 0 : 1;
}

int scan(const char* path) {
  ovm::engine::OutputScan found = ovm::engine::scan_output_file(path, [](const ovm::engine::PhreeqcWarning&) {});
  std::printf("database: %s\nerrors: %zu\n", found.database.value_or("none").c_str(), found.errors.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "write") == 0) return write(std::strtoul(argv[2], nullptr, 10) * 1000 * 1000, argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "scan") == 0) return scan(argv[2]);
  if (argc == 4 && std::strcmp(argv[1], "selected") == 0) {
    return selected(std::strtoul(argv[2], nullptr, 10) * 1000 * 1000, argv[3]);
  }
  std::fprintf(stderr, "usage: phreeqc_output_benchmark write <megabytes> <path> | phreeqc_output_benchmark scan <path> | "
               "phreeqc_output_benchmark selected <megabytes> <path>\n");
  return 2;
}
