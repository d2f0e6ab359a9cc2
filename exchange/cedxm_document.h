#pragma once
// The CEDXM exchange document: one XML document of the framing plan (root CADIF, seven
// sections), its text forms, the writers that build it and the readers that take it apart.
// The document is UTF-8 in memory; files are Shift_JIS. The writers add no white space, the
// readers ignore white-space-only text.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace exchange {

// ---- Text forms ----

// Millimetres with two decimals ("910.00"); 26 characters or more give "*****".
std::string LengthText(float mm);
// A single as the shortest plain text of at most 7 significant digits that reads back to it.
std::string RealText(float v);
// The integer as decimal digits.
std::string IntegerText(int v);

// ---- Records ----

struct CedxmGridEntry {
    std::string Name;    // attribute 符号
    float Position = 0;  // mm
    std::string Text;    // the position as written, for conversions in double precision
};

struct CedxmColumnRecord {
    std::string Layer, Id, KindCode, ShapeCode, Size1, Size2, Species, Grade, Position;
    std::string EccentricityX, EccentricityY, RotationAngle;  // read only
    std::string TopZ, BottomZ;
};

struct CedxmBeamRecord {
    std::string Layer, Id, KindCode, ShapeCode, Size1, Size2, Species, Grade, StartPoint, EndPoint;
    // Work fields of the import, 1/100 mm.
    int32_t LowestZ = 0;
    int32_t MinX = 0, MinY = 0, MaxX = 0, MaxY = 0;
    int16_t Direction = 0;  // 0 along X, 1 along Y, 2 oblique
};

struct CedxmWallRecord {
    std::string Layer, Id, KindCode, WallClassCode, Segment;
    std::string TopHeight, BottomHeight;  // written only
};

struct CedxmBraceRecord {
    std::string Layer, Id, KindCode;
    std::string KindName;  // read only
    std::string Size1, Size2, Species, Grade, StartPoint, EndPoint;
    std::string BraceSide;  // written only
    std::string BraceTopPoint;
};

struct CedxmBearingWallRecord {
    std::string Layer, Id, Kind, WallMultiplier, Segment;
    std::string Side;  // written only
};

// The CEDXM coordinate of the plan origin per direction (0 X, 1 Y), with the grid line there.
struct CedxmOriginEntry {
    float Coordinate = 0;  // mm
    std::string GridName;
    float Offset = 0;  // mm: Coordinate less the plan position of the line GridName
};

// What `read` found wrong with a file. `ok` false: the other fields tell why.
struct CedxmReadError {
    int code = 0;            // parser status; 0 none
    std::string reason;      // the parser's description
    int64_t line = 0;        // from 1
    int64_t column = 0;      // from 1
    int64_t offset = 0;      // in the text as parsed
    std::string sourceText;  // the line that holds the fault
    std::string url;         // the path
};

// Why a file could not be read, in one line for a box or a log: what is wrong with the file
// (missing, no regular file, too large), or where its text is no XML document and why.
std::string CedxmReadFaultText(const CedxmReadError& error);

// Kind names of the format (the 種類 codes), for the import's log lines.
extern const std::array<const char*, 17> kCedxmColumnKindNames;
extern const std::array<const char*, 15> kCedxmBeamKindNames;
extern const std::array<const char*, 5> kCedxmWallKindNames;

// A text with more tags ("<") or more "=" than this is refused unparsed: no exchange file holds
// that many, and each costs the document memory of its own.
constexpr long kMaxCedxmMarkup = 2000000;

class CEDXM {
  public:
    CEDXM();
    ~CEDXM();
    CEDXM(const CEDXM&) = delete;
    CEDXM& operator=(const CEDXM&) = delete;

    std::string fileName;

    // Loads `fileName`: 0 when read, -1 when not, after telling the user why in two boxes.
    int16_t read();
    // The same from bytes in memory (the file's content), without boxes; false with `error`
    // filled when the text is no well-formed document or holds more than kMaxCedxmMarkup tags
    // or attributes.
    bool ReadBytes(const std::string& bytes, CedxmReadError& error);
    const CedxmReadError& LastReadError() const { return lastError_; }

    void WriteInit();
    // Saves as Shift_JIS. False with `error` set when the file could not be written.
    bool WriteEnd(const std::string& path, std::string& error);
    // The document as the file's bytes (Shift_JIS, no white space between elements).
    std::string SavedBytes() const;

    void writeXMLGridLines(int16_t quadrant, float originX, float originY, float spacingX,
                           float spacingY, const std::vector<std::string>& xNames,
                           const std::vector<float>& xPositions, int16_t xCount,
                           const std::vector<std::string>& yNames,
                           const std::vector<float>& yPositions, int16_t yCount);
    // The writing time as year, month, day, hour, minute, second; empty texts in check mode.
    void writeXMLFileInfo(const std::array<std::string, 6>& stamp);
    void writeXMLProperty(float module);

    std::string GetSingleName(const std::string& xPath) const;
    // Whether the path selects a node (an empty element counts).
    bool Selects(const std::string& xPath) const;
    // The origin's coordinates from the 点 of 座標; `text`, when given, takes the 点 as written.
    void getTorishin(const std::string& xPath, std::array<CedxmOriginEntry, 2>& origin,
                     std::string* text = nullptr) const;
    // Fills entries from 0; stops at the table's size. Returns the count.
    int16_t getGridCoordinate(const std::string& xPath, std::vector<CedxmGridEntry>& entries) const;
    // levels indexed by 階; a 階 outside the table is passed over. Returns the 階数 attribute.
    // `texts`, when given and as large as `levels`, takes each level as written.
    int16_t getStructureLevels(const std::string& xPath, std::vector<float>& levels,
                               std::vector<std::string>* texts = nullptr) const;

    void writeXMLWalls(const std::vector<CedxmWallRecord>& records, int count);
    void writeXMLBraces(const std::vector<CedxmBraceRecord>& records, int count);
    void writeXMLBearingWalls(const std::vector<CedxmBearingWallRecord>& records, int count);
    void writeXMLColumns(const std::vector<CedxmColumnRecord>& records, int count);
    void writeXMLBeams(const std::vector<CedxmBeamRecord>& records, int count);

    // Readers: fill records from 0, growing the table as elements come, at most RecordLimit of
    // them; return the count of the elements, those beyond the limit included.
    int RecordLimit = std::numeric_limits<int>::max();
    int getColumns(const std::string& xPath, std::vector<CedxmColumnRecord>& records) const;
    int getBraces(const std::string& xPath, std::vector<CedxmBraceRecord>& records) const;
    int getWalls(const std::string& xPath, std::vector<CedxmWallRecord>& records) const;
    int getBearingWalls(const std::string& xPath,
                        std::vector<CedxmBearingWallRecord>& records) const;
    int getBeams(const std::string& xPath, std::vector<CedxmBeamRecord>& records) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    CedxmReadError lastError_;
};

// Drops the horizontal members whose ends lie more than 1,000,000 mm apart in X or in Y,
// keeping the order of the rest; returns the number kept (the entries beyond stay as they are).
// Each record dropped goes into `dropped` when given, for the import to name.
int parseBeamPoints(std::vector<CedxmBeamRecord>& records, int count,
                    std::vector<CedxmBeamRecord>* dropped = nullptr);

}  // namespace exchange
