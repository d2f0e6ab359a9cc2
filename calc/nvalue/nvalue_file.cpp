#include "calc/nvalue/nvalue_file.h"

#include "core/run_error.h"

namespace calc {

bool WriteNValueFile() { core::NotImplemented("WriteNValueFile"); }
void WriteNValueRecordSections() { core::NotImplemented("WriteNValueRecordSections"); }
void WriteNValueTableSections() { core::NotImplemented("WriteNValueTableSections"); }
void PrintNValueReportFromFile(int16_t) { core::NotImplemented("PrintNValueReportFromFile"); }
void ReadNValueSettingsSection(const std::vector<std::string>&, int32_t, int32_t) {
    core::NotImplemented("ReadNValueSettingsSection");
}
void ReadColumnEndSection(const std::vector<std::string>&, int32_t, int32_t) {
    core::NotImplemented("ReadColumnEndSection");
}
void ReadNValueTableSection(const std::vector<std::string>&, int32_t, int32_t, int16_t) {
    core::NotImplemented("ReadNValueTableSection");
}
void PrintNValueTextSection(const std::vector<std::string>&, int32_t, int32_t) {
    core::NotImplemented("PrintNValueTextSection");
}
int16_t CheckNValueFile(const std::string&) { core::NotImplemented("CheckNValueFile"); }

}  // namespace calc
