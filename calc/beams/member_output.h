#pragma once
// The member results of the last calculation as the calculation output file lists them.
#include "datafile/output_file.h"

namespace calc {

// The beam design's spans and design beams of beam levels 0-7, read from its tables
// (beamDesign()), and the lowest level the calculation took (the level below the lowest storey
// when that level holds members): what ":OHARI", ":VHARI" and ":VHASHIRA" are written from.
datafile::MemberResultRows OutputMemberResults();

}  // namespace calc
