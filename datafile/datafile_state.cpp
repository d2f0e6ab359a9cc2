#include "datafile/datafile_state.h"

namespace datafile {

DataFileState& state() {
    static DataFileState s;
    return s;
}

}  // namespace datafile
