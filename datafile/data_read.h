#pragma once
// One read of the sections of a data file: its read channel, the project it reads into, and the
// work of the read, which the section readers consult and leave for the readers after them (the
// header's grid count and format digit, what the file has told of its house so far). The read
// that makes it owns it and hands it to each section reader; it goes with the read, so that two
// reads share nothing of it. What a read leaves for later (the section order, unknown sections,
// read warnings) goes into the sections of the project it reads into.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "datafile/datafile_state.h"
#include "datafile/file_channel.h"
#include "datafile/project_read.h"

namespace datafile {

struct ReadWork {
    // The header's grid count (a grid index read is held against it) and its format digit (the
    // entries of a list read per storey).
    int16_t HeaderGridCount = kMaxGrid;
    int16_t HeaderFormatDigit = 3;
    // Where in the file each floor panel's record begins (the channel's byte position), so that
    // a panel refused once the whole file is read is named by its line.
    std::vector<std::size_t> FloorPanelPlaces;
    // What the file has told of its house so far, for the members of the sections that follow:
    // whether the storeys (":GENERAL2") and the penthouse (":GENERAL9") were read, and the count
    // line of the section being read (-1 when it has none).
    bool StoreysRead = false;
    bool PenthouseRead = false;
    int32_t SectionCount = -1;
};

class DataRead : public FileChannel {
  public:
    // Takes the channel's text and place over; the sections read go into `project`.
    DataRead(std::unique_ptr<FileChannel> channel, ProjectTarget project, ReadWork work = {})
        : FileChannel(std::move(*channel)), project(project), Work(std::move(work)) {}
    // The same, reading into the open project.
    explicit DataRead(std::unique_ptr<FileChannel> channel, ReadWork work = {})
        : DataRead(std::move(channel), ProjectTarget::Open(), std::move(work)) {}

    // The version tests of the data being read (ProjectTarget's).
    const std::string& LoadedVersion() const { return project.LoadedVersion(); }
    bool ReadFrom(const char* v) const { return project.ReadFrom(v); }
    bool ReadBefore(const char* v) const { return project.ReadBefore(v); }
    bool After(const char* v) const { return project.After(v); }

    ProjectTarget project;
    ReadWork Work;
};

}  // namespace datafile
