/*
 * Turns the bytes of a drawing into a JwwDocument in one forward pass. ReadJwwFile fetches the
 * bytes and ReadJwwBytes drives the rest: signature, version and memo, then a header that is
 * mostly skipped, then the object lists through JwwArchive. All parts share one JwwCursor, so each
 * must consume exactly its own bytes or everything after it is misread. Failures inside the
 * helpers travel as exceptions and become a message and a status in ReadJwwBytes. DecodeJwwText
 * and LayerGroupScaleOf are also open to other code.
 */
#include "exchange/jww_reader.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "core/paths.h"
#include "core/app_state.h"
#include "core/cp932.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace exchange {

namespace {

// A read past the end of the bytes.
struct JwwPastEnd {};
// Data that the reader does not accept; the text is shown as it stands.
struct JwwDataFault {
    std::string message;
};

constexpr const char* kBadDataText = "データ形式が不正です\r\n";
constexpr const char* kBadBlockText = "ブロックデータが不正です\r\n";

// Holds a view, not a copy: the caller's bytes must outlive the cursor and every view that take()
// returns. pos_ never passes the end, so left() cannot wrap.
class JwwCursor {
  public:
    explicit JwwCursor(std::string_view bytes) : bytes_(bytes) {}
    size_t left() const { return bytes_.size() - pos_; }
    size_t offset() const { return pos_; }
    std::string_view take(size_t n) {
        // Compared with what is left rather than as pos_ + n, which could wrap for a huge length.
        // The throw comes before pos_ moves.
        if (n > left()) throw JwwPastEnd{};
        const std::string_view out = bytes_.substr(pos_, n);
        pos_ += n;
        return out;
    }
    void skip(size_t n) { (void)take(n); }
    uint8_t u8() { return static_cast<uint8_t>(take(1)[0]); }
    uint16_t u16() {
        const auto s = take(2);
        return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) |
                                     (static_cast<uint8_t>(s[1]) << 8));
    }
    uint32_t u32() {
        const auto s = take(4);
        uint32_t v = 0;
        // Lowest byte first in the file, so the loop runs from the last byte down: 78 56 34 12
        // gives 0x12345678.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[static_cast<size_t>(i)]);
        return v;
    }
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double f64() {
        const auto s = take(8);
        double v = 0;
        // memcpy because the position may be unaligned for a double. Unlike u16 and u32, this
        // takes the machine's byte order as it is and so needs a little-endian host.
        std::memcpy(&v, s.data(), 8);
        return v;
    }

  private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Expects a code point that is no surrogate; Utf16ToUtf8 replaces lone ones before calling.
// Example: U+3042 takes the three-byte branch and gives E3 81 82.
void AppendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// UTF-16LE to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes) {
    std::string out;
    const size_t n = bytes.size() / 2;
    auto unit = [&](size_t i) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                     (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    };
    for (size_t i = 0; i < n; ++i) {
        const uint32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i + 1) >= 0xDC00 &&
            unit(i + 1) <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The second unit is then stepped over.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

bool IsLeadByte(uint8_t b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// An archive text: a byte length (255: a 16-bit length, 0xFFFE: UTF-16, 0xFFFF: a 32-bit length).
std::string ReadArchiveString(JwwCursor& c) {
    // Bytes FF 2C 01 mean a 16-bit length of 300. Bytes FF FE FF 05 mean five UTF-16 units, so ten
    // bytes follow, and these bypass the Shift-JIS decoding.
    size_t length = c.u8();
    if (length == 255) {
        const uint16_t w = c.u16();
        if (w == 0xFFFE) {
            size_t chars = c.u8();
            if (chars == 255) chars = c.u16();
            return Utf16ToUtf8(c.take(2 * chars));
        }
        length = w == 0xFFFF ? c.u32() : w;
    }
    return DecodeJwwText(c.take(length));
}

// Takes 15 bytes, field by field, since the file has no padding where the struct may have some.
// The order of the reads is the file's layout.
JwwEntityHeader ReadEntityHeader(JwwCursor& c) {
    JwwEntityHeader h;
    h.Group = c.i32();
    h.LineType = c.u8();
    h.Colour = c.i16();
    h.Width = c.i16();
    h.Layer = c.i16();
    h.LayerGroup = c.i16();
    h.Flags = c.i16();
    return h;
}

JwwLine ReadLine(JwwCursor& c) {
    JwwLine r;
    r.Head = ReadEntityHeader(c);
    r.X1 = c.f64();
    r.Y1 = c.f64();
    r.X2 = c.f64();
    r.Y2 = c.f64();
    return r;
}

JwwArc ReadArc(JwwCursor& c) {
    JwwArc r;
    r.Head = ReadEntityHeader(c);
    r.CentreX = c.f64();
    r.CentreY = c.f64();
    r.Radius = c.f64();
    r.StartAngle = c.f64();
    r.ArcAngle = c.f64();
    r.Tilt = c.f64();
    r.Flatness = c.f64();
    r.FullCircle = c.i32();
    return r;
}

JwwPoint ReadPoint(JwwCursor& c) {
    JwwPoint r;
    r.Head = ReadEntityHeader(c);
    r.X = c.f64();
    r.Y = c.f64();
    r.Hidden = c.i32();
    // These 20 bytes exist only for this line type; reading them for another, or leaving them out
    // here, would shift every later record.
    if (r.Head.LineType == 100) {
        r.Code = c.i32();
        r.Angle = c.f64();
        r.Scale = c.f64();
    }
    return r;
}

JwwText ReadText(JwwCursor& c) {
    JwwText r;
    r.Head = ReadEntityHeader(c);
    r.StartX = c.f64();
    r.StartY = c.f64();
    r.EndX = c.f64();
    r.EndY = c.f64();
    r.Kind = c.i32();
    r.SizeX = c.f64();
    r.SizeY = c.f64();
    r.Spacing = c.f64();
    r.Angle = c.f64();
    r.Font = ReadArchiveString(c);
    r.Text = ReadArchiveString(c);
    return r;
}

JwwSolid ReadSolid(JwwCursor& c) {
    JwwSolid r;
    r.Head = ReadEntityHeader(c);
    for (double& v : r.Corners) v = c.f64();
    // The colour is in the file only under this condition, so a solid's length depends on its own
    // header.
    if (r.Head.Colour == 10) r.Colour = c.i32();
    return r;
}

JwwDimension ReadDimension(JwwCursor& c, int32_t version) {
    JwwDimension r;
    r.Head = ReadEntityHeader(c);
    r.Line = ReadLine(c);
    r.Text = ReadText(c);
    if (version >= 420) {
        // The extra parts are dropped but still have to be consumed. The points go through
        // ReadPoint because their length varies with the line type. Embedded records carry no
        // class tag and take no map index.
        c.skip(2);
        (void)ReadLine(c);
        (void)ReadLine(c);
        for (int i = 0; i < 4; ++i) (void)ReadPoint(c);
    }
    return r;
}

JwwBlockRef ReadBlockRef(JwwCursor& c) {
    JwwBlockRef r;
    r.Head = ReadEntityHeader(c);
    r.X = c.f64();
    r.Y = c.f64();
    r.ScaleX = c.f64();
    r.ScaleY = c.f64();
    r.Rotation = c.f64();
    r.Number = c.i32();
    return r;
}

template <class T>
void Append(std::vector<T>& list, T&& record, JwwDataSet& set, int16_t kind) {
    // Taken before the push, so the size is the position the record is about to get. The record is
    // read before Append is entered, so a read that throws adds neither an entry nor a record.
    set.Order.push_back({kind, static_cast<int32_t>(list.size())});
    list.push_back(std::move(record));
}

constexpr const char* kClassNames[8] = {"CDataSen",   "CDataEnko",   "CDataTen",   "CDataMoji",
                                        "CDataSolid", "CDataSunpou", "CDataBlock", "CDataList"};
constexpr int kListClass = 7;

// One read's class tags and map index counter.
class JwwArchive {
  public:
    JwwArchive(JwwCursor& c, int32_t version) : c_(c), version_(version) {}

    // Counts below 65,535 take two bytes; 0xFFFF announces a 32-bit count after it.
    uint32_t count() {
        const uint16_t w = c_.u16();
        return w == 0xFFFF ? c_.u32() : w;
    }

    std::string className() {
        const uint16_t n = c_.u16();
        return std::string(c_.take(n));
    }

    uint32_t nextIndex() { return index_++; }
    // A class takes its index from the same counter as the objects. If the first record is a line,
    // its class gets 1 and the record 2; a second line is tagged 0x8001 and gets 3; a first arc
    // then registers its class as 4, and later arcs are tagged 0x8004.
    void registerClass(int cls) { classIndex_[static_cast<size_t>(cls)] = nextIndex(); }

    // Whether a tag read now (16-bit, with its 32-bit part when it is 0x7FFF) names class cls.
    int classOfTag(uint16_t w) {
        if (w == 0x7FFF) {
            const uint32_t tag32 = c_.u32();
            for (int k = 0; k < 8; ++k) {
                const uint32_t n = classIndex_[static_cast<size_t>(k)];
                // Without the test for 0, a tag with no index would match a class that was never
                // registered.
                if (n != 0 && tag32 == 0x80000000u + n) return k;
            }
            return -1;
        }
        for (int k = 0; k < 8; ++k) {
            const uint32_t n = classIndex_[static_cast<size_t>(k)];
            // Indices from 0x7FFF up are left to the 32-bit form, since 0x8000 + 0x7FFF would
            // equal 0xFFFF, the mark of a new class.
            if (n != 0 && n < 0x7FFF && w == 0x8000u + n) return k;
        }
        return -1;
    }

    void readList(JwwDataSet& set) {
        const uint32_t n = count();
        // Each object takes at least its tag's two bytes: a count the rest of the file
        // cannot hold ends as a read past the end, without looping on.
        for (uint32_t i = 0; i < n; ++i) {
            const uint16_t w = c_.u16();
            int cls = -1;
            if (w == 0xFFFF) {
                // A new class is written out as the mark, two bytes not used here, and its name
                // with a 16-bit length. The search stops short of the block definition's class,
                // which may not stand inside a list.
                c_.skip(2);
                const std::string name = className();
                for (int k = 0; k < kListClass; ++k)
                    if (name == kClassNames[k]) cls = k;
                if (cls < 0) throw JwwDataFault{kBadDataText};
                registerClass(cls);
            } else {
                cls = classOfTag(w);
                // Tags without the class bit, such as a null object or a reference back to an
                // earlier one, match no class and are refused here too.
                if (cls < 0 || cls == kListClass) throw JwwDataFault{kBadDataText};
            }
            switch (cls) {
                case 0:
                    Append(set.Lines, ReadLine(c_), set, jww_kind::kLine);
                    break;
                case 1:
                    Append(set.Arcs, ReadArc(c_), set, jww_kind::kArc);
                    break;
                case 2:
                    Append(set.Points, ReadPoint(c_), set, jww_kind::kPoint);
                    break;
                case 3:
                    Append(set.Texts, ReadText(c_), set, jww_kind::kText);
                    break;
                case 4:
                    Append(set.Solids, ReadSolid(c_), set, jww_kind::kSolid);
                    break;
                case 5:
                    Append(set.Dimensions, ReadDimension(c_, version_), set, jww_kind::kDimension);
                    break;
                default:
                    Append(set.Blocks, ReadBlockRef(c_), set, jww_kind::kBlock);
                    break;
            }
            // Every object uses up an index, although objects are never looked up by it; without
            // this step the class tags that follow would no longer match.
            nextIndex();
        }
    }

    // The same archive serves the main list and all definitions, so a block's records may use
    // class tags first introduced in the main list.
    void readData(JwwDocument& doc) {
        readList(doc.Main);
        const uint32_t n = count();
        if (n != 0) {
            // The first definition's tag, class name included, is consumed here; that is why the
            // loop reads a tag only from the second one on. The class takes its index before the
            // first definition does.
            registerClass(kListClass);
            c_.skip(4);
            if (className() != kClassNames[kListClass]) throw JwwDataFault{kBadBlockText};
        }
        for (uint32_t i = 0; i < n; ++i) {
            if (i > 0 && classOfTag(c_.u16()) != kListClass) throw JwwDataFault{kBadBlockText};
            JwwBlockDefinition def;
            def.Head = ReadEntityHeader(c_);
            def.Number = c_.i32();
            def.Flag = c_.i32();
            def.TimeStamp = c_.i32();
            def.Name = ReadArchiveString(c_);
            // The definition is numbered before its own records, so this must stay ahead of
            // readList.
            nextIndex();
            readList(def.Data);
            // With a repeated number the later definition wins the lookup, while both stay in
            // Definitions.
            doc.BlockIndex[def.Number] = doc.Definitions.size();
            doc.Definitions.push_back(std::move(def));
        }
        if (version_ == 700) {
            const uint32_t images = c_.u32();
            for (uint32_t i = 0; i < images; ++i) {
                JwwImage image;
                image.Name = ReadArchiveString(c_);
                // take() checks the length against the bytes left before the string is made, so an
                // oversized length throws instead of allocating.
                image.Bytes = std::string(c_.take(c_.u32()));
                doc.Images.push_back(std::move(image));
            }
        }
    }

  private:
    // The cursor is borrowed and must outlive the archive.
    JwwCursor& c_;
    int32_t version_;
    uint32_t index_ = 1;
    std::array<uint32_t, 8> classIndex_{};  // 0: not registered
};

void SkipTexts(JwwCursor& c, int n) {
    // Each text carries its own length, so it has to be read to find where the next one starts.
    for (int i = 0; i < n; ++i) (void)ReadArchiveString(c);
}

// The header after the memo; only the layer-group scales are kept.
void ReadJwwHeader(JwwCursor& c, JwwHeader& h) {
    // The object list starts directly behind the header, so the skips must add up to the byte.
    // Each of the 16 layer groups takes 148 bytes: 8 skipped, 8 for the scale, 132 skipped.
    c.skip(8);
    for (size_t g = 0; g < 16; ++g) {
        c.skip(8);
        h.LayerGroupScale[g] = c.f64();
        c.skip(4 + 16 * 8);
    }
    c.skip(56 + 100);
    SkipTexts(c, 256 + 16);
    c.skip(96 + 224 + 56 + 80 + 8 + 80 + 160 + 128 + 100 + 64 + 64 + 72 + 8);
    // Version 351 has none of this section; the three later versions that ReadJwwBytes accepts all
    // do.
    if (h.Version >= 420) {
        c.skip(2056);
        for (int i = 0; i < 257; ++i) {
            (void)ReadArchiveString(c);
            c.skip(16);
        }
        c.skip(528);
        for (int i = 0; i < 33; ++i) {
            (void)ReadArchiveString(c);
            c.skip(4 + 80);
        }
    }
    c.skip(280 + 52 + 24 + 24);
}

// The reader's message, then the file on a line of its own.
void ShowReadMessage(std::string text, const std::string& path) {
    // The fault texts end in a line break of their own, which would leave an empty line before the
    // path.
    if (text.ends_with("\r\n")) text.resize(text.size() - 2);
    platform::ui().MessageBox(text + "\r\n(" + path + ")", core::app().ProgramTitle,
                              platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

}  // namespace

std::string DecodeJwwText(std::string_view bytes) {
    std::string kept;
    size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        // For 83 41 83 the pair is kept and the last 83, a lead byte without its second half, is
        // dropped. A closing zero byte goes the same way.
        if (i + 1 == bytes.size()) {
            if ((b >= 0x20 && b <= 0x7E) || (b >= 0xA1 && b <= 0xDF)) kept += static_cast<char>(b);
            break;
        }
        if (IsLeadByte(b)) {
            // The pair is copied whole, so a second byte in the ASCII range is not taken for a
            // character of its own.
            kept.append(bytes.substr(i, 2));
            i += 2;
        } else {
            kept += static_cast<char>(b);
            ++i;
        }
    }
    return core::Cp932ToUtf8(kept);
}

void ResetJwwDocument(JwwDocument& document) {
    document = JwwDocument{};
}

std::optional<int16_t> LayerGroupScaleOf(const JwwDocument& document, const JwwEntityHeader& head) {
    if (head.LayerGroup < 0 || head.LayerGroup > 15) return std::nullopt;
    const double scale = document.Header.LayerGroupScale[static_cast<size_t>(head.LayerGroup)];
    const double rounded = std::nearbyint(scale);  // the default rounding: halves to even
    // Written as a negation so that NaN is refused as well, and placed before the cast, which is
    // undefined for values out of range. 2.5 gives 2; 32767.5 rounds to 32768 and gives nothing.
    if (!(rounded >= -32768.0 && rounded <= 32767.0)) return std::nullopt;
    return static_cast<int16_t>(rounded);
}

int32_t ReadJwwBytes(const std::string& path, std::string_view bytes, JwwDocument& document) {
    document.Path = path;
    JwwCursor c(bytes);
    JwwHeader& h = document.Header;
    h = JwwHeader{};
    try {
        // Fewer than eight bytes end in the handler below as kTruncated, not as kNotJww.
        h.Signature = std::string(c.take(8));
        if (h.Signature != "JwwData.") {
            ShowReadMessage("読み込みエラーです", path);
            return jww_status::kNotJww;
        }
        h.Version = c.i32();
        // Read before the version is judged, so a file cut off inside the memo reports kTruncated
        // whatever its version.
        h.Memo = ReadArchiveString(c);
        if (h.Version != 351 && h.Version != 420 && h.Version != 600 && h.Version != 700) {
            ShowReadMessage("読み込みエラーです(対応していないVersion)", path);
            return jww_status::kVersion;
        }
        ReadJwwHeader(c, h);
    } catch (const JwwPastEnd&) {
        ShowReadMessage("読み込みエラーです", path);
        return jww_status::kTruncated;
    }
    // Earlier records are cleared only once the header has passed; after a header failure the
    // document still holds them beside the new path and header.
    document.Main = JwwDataSet{};
    document.Definitions.clear();
    document.BlockIndex.clear();
    document.Images.clear();
    try {
        JwwArchive archive(c, h.Version);
        archive.readData(document);
    } catch (const JwwPastEnd&) {
        ShowReadMessage("読み込みエラーです", path);
        return jww_status::kTruncated;
    } catch (const JwwDataFault& fault) {
        ShowReadMessage(fault.message, path);
        return jww_status::kBadData;
    } catch (const std::bad_alloc&) {
        ShowReadMessage("読み込みエラーです", path);
        return jww_status::kTruncated;
    }
    // Set on success only. Bytes left over after the data are no error.
    document.BytesRead = c.offset();
    return jww_status::kOk;
}

int32_t ReadJwwFile(const std::string& path, JwwDocument& document) {
    // Only a regular file is read: a folder, FIFO, device or a file beyond the bound is refused
    // as a file that cannot be accessed (75), a missing one as a path not found (76); the box
    // says why under the number.
    platform::WholeFile file = platform::ReadRegularFile(path, platform::kMaxOutsideFileBytes);
    if (file.fault != platform::FileReadFault::None) {
        const bool missing = file.fault == platform::FileReadFault::Missing;
        ShowReadMessage(std::string("読み込みエラーです\r\n　") + (missing ? "76" : "75") + "\r\n" +
                            core::FileReadFaultText(file.fault),
                        path);
        // The document is untouched on this path, its Path included.
        return jww_status::kFileError;
    }
    // The texts and images are copied into the document, so it does not depend on file.bytes after
    // the return.
    return ReadJwwBytes(path, file.bytes, document);
}

}  // namespace exchange
