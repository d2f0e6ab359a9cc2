#pragma once
// Writes small .jww files for the reader's tests: a blank header of the given version with the
// given layer-group scales, then records with the tags the test spells out.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace jwwtest {

class JwwBuilder {
  public:
    std::string bytes;

    void b(uint8_t v) { bytes += static_cast<char>(v); }
    void w(uint16_t v) {
        b(static_cast<uint8_t>(v & 0xFF));
        b(static_cast<uint8_t>(v >> 8));
    }
    void l(uint32_t v) {
        w(static_cast<uint16_t>(v & 0xFFFF));
        w(static_cast<uint16_t>(v >> 16));
    }
    void d(double v) {
        char s[8];
        std::memcpy(s, &v, 8);
        bytes.append(s, 8);
    }
    void zeros(size_t n) { bytes.append(n, '\0'); }
    // An 8-bit archive text of these bytes (shorter than 255).
    void text(const std::string& s) {
        b(static_cast<uint8_t>(s.size()));
        bytes += s;
    }

    // Signature, version, empty memo and the header rows; scales per layer group.
    void header(int32_t version, const std::array<double, 16>& scales) {
        bytes += "JwwData.";
        l(static_cast<uint32_t>(version));
        text("");
        zeros(8);
        for (double s : scales) {
            zeros(8);
            d(s);
            zeros(4 + 16 * 8);
        }
        zeros(56 + 100);
        for (int i = 0; i < 256 + 16; ++i) text("");
        zeros(96 + 224 + 56 + 80 + 8 + 80 + 160 + 128 + 100 + 64 + 64 + 72 + 8);
        if (version >= 420) {
            zeros(2056);
            for (int i = 0; i < 257; ++i) {
                text("");
                zeros(16);
            }
            zeros(528);
            for (int i = 0; i < 33; ++i) {
                text("");
                zeros(84);
            }
        }
        zeros(280 + 52 + 24 + 24);
    }
    void header(int32_t version, double scale = 100) {
        std::array<double, 16> s;
        s.fill(scale);
        header(version, s);
    }

    void count(uint16_t n) { w(n); }
    void newClass(const std::string& name) {
        w(0xFFFF);
        w(0);
        w(static_cast<uint16_t>(name.size()));
        bytes += name;
    }
    void tag(uint16_t t) { w(t); }
    void entityHeader(uint8_t lineType = 0, int16_t colour = 0, int16_t layer = 0,
                      int16_t group = 0) {
        l(0);
        b(lineType);
        w(static_cast<uint16_t>(colour));
        w(0);
        w(static_cast<uint16_t>(layer));
        w(static_cast<uint16_t>(group));
        w(0);
    }
    void line(double x1, double y1, double x2, double y2, int16_t group = 0, int16_t layer = 0) {
        entityHeader(0, 0, layer, group);
        d(x1);
        d(y1);
        d(x2);
        d(y2);
    }
    void arc(double cx, double cy, double r, int16_t group = 0) {
        entityHeader(0, 0, 0, group);
        d(cx);
        d(cy);
        d(r);
        zeros(32);
        l(1);
    }
    void point(uint8_t lineType, double x, double y) {
        entityHeader(lineType);
        d(x);
        d(y);
        l(0);
        if (lineType == 100) {
            l(7);
            d(0.5);
            d(2.0);
        }
    }
    // A text body with the two archive texts given raw (length forms included).
    void textRecord(const std::string& rawFont, const std::string& rawText) {
        entityHeader();
        zeros(32);
        l(0);
        zeros(32);
        bytes += rawFont;
        bytes += rawText;
    }
    void solid(int16_t colour) {
        entityHeader(0, colour);
        for (int i = 0; i < 8; ++i) d(i);
        if (colour == 10) l(0x00FF00);
    }
    void dimension(int32_t version, double x1, double y1, double x2, double y2, int16_t group = 0) {
        entityHeader(0, 0, 0, group);
        line(x1, y1, x2, y2, 15);
        textRecord(std::string(1, '\0'),
                   "\x03"
                   "100");
        if (version >= 420) {
            w(0);
            line(0, 0, 0, 0);
            line(0, 0, 0, 0);
            for (int i = 0; i < 4; ++i) point(0, 0, 0);
        }
    }
    void blockRef(double x, double y, double sx, double sy, double rotation, int32_t number,
                  uint8_t lineType = 0, int16_t group = 0, int16_t layer = 0) {
        entityHeader(lineType, 0, layer, group);
        d(x);
        d(y);
        d(sx);
        d(sy);
        d(rotation);
        l(static_cast<uint32_t>(number));
    }
    // The head of a block definition (after its tag): header, number, flag, stamp, name.
    void definition(int32_t number, const std::string& name) {
        entityHeader();
        l(static_cast<uint32_t>(number));
        l(0);
        l(0);
        text(name);
    }
    // The block list's class announcement (before the first definition).
    void listClass() {
        w(0xFFFF);
        w(0);
        w(9);
        bytes += "CDataList";
    }
};

}  // namespace jwwtest
