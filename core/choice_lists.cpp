/*
 * Keeps one ChoiceLists object for the whole program and hands it out read-only through
 * choiceLists(), which runs Fill on the first request. Fill resets the object and then lets one
 * helper after another write its share of constants. The slab materials take another path:
 * InitSlabMaterials is public and reaches the same object through lists() instead of a parameter.
 * Several arrays are indexed by code numbers that do not start at 0 or have gaps, and the unused
 * places stay empty or zero.
 */
#include "core/choice_lists.h"

namespace core {

namespace {

ChoiceLists& lists() {
    static ChoiceLists c;
    return c;
}

// Full-width character whose code is that of `base` plus `offset` (within one UTF-8 block
// of three bytes, as both "０" and "Ａ" sequences are).
std::string FullWidthPlus(const char* base, int offset) {
    std::string s(base);
    // Decodes the three bytes into a code point: "０" is EF BC 90, so 0xFF10. With offset 5 the sum
    // is 0xFF15, encoded again below as EF BC 95, "５". Adding to the code point rather than to the
    // last byte lets a carry reach the middle byte.
    unsigned code = ((static_cast<unsigned char>(s[0]) & 0x0F) << 12) |
                    ((static_cast<unsigned char>(s[1]) & 0x3F) << 6) |
                    (static_cast<unsigned char>(s[2]) & 0x3F);
    code += static_cast<unsigned>(offset);
    std::string out;
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
    return out;
}

// The choice texts and factors of the general items and the design references.
void FillGeneralChoices(ChoiceLists& c) {
    c.StoreyCountNames = {"平屋建て", "２階建て", "３階建て", "４階建て"};
    c.RoofShapeNames = {"陸屋根", "切妻", "寄せ棟", "片流れ→", "片流れ←"};
    c.RoofShapeReportNames = {"陸屋根", "切妻", "寄せ棟", "片流れ", "片流れ"};
    c.FoundationKindNames[1] = "布基礎";
    c.FoundationKindNames[2] = "べた基礎";
    c.UseNames[0] = "居室";
    c.UseNames[1] = "事務室";
    c.UseNames[2] = "店舗";
    c.UseNames[3] = "積載なし";
    c.UseNames[4] = "居室の半分";
    // Indices 5 to 20 stay empty strings. Codes 21 to 24 have a name here but no column in
    // UseLiveLoads, whose rows end at 6, so they must not index it.
    c.UseNames[21] = "積載荷重１";
    c.UseNames[22] = "積載荷重２";
    c.UseNames[23] = "積載荷重３";
    c.UseNames[24] = "積載荷重４";
    c.SoilKindNames[0] = "１種 (1.0)";
    c.SoilKindNames[1] = "２種 (1.0)";
    c.SoilKindNames[2] = "３種 (1.5)";
    // Code 12 is ３種 like code 2, but with factor 1.0 instead of 1.5, so the code and not the kind
    // decides the factor.
    c.SoilKindNames[12] = "３種 (1.0)";
    c.SoilKindFactors[0] = 1.0f;
    c.SoilKindFactors[1] = 1.0f;
    c.SoilKindFactors[2] = 1.5f;
    c.SoilKindFactors[12] = 1.0f;
    c.SeismicGradeFactors = {0, 1.0f, 1.25f, 1.5f};
    c.WindGradeFactors = {0, 1.0f, 1.2f};
    c.SnowGradeFactors = {0, 1.0f, 1.2f};
    // Column 3 is zero for 積載なし. Column 4 is a placeholder until the halving loop, which must run
    // after the copy, or its 900, 650 and 300 would be overwritten with zeros.
    const int16_t floors[7] = {1800, 2900, 2900, 0, 0, 2300, 8000};
    const int16_t frames[7] = {1300, 1800, 2400, 0, 0, 2100, 7000};
    const int16_t seismic[7] = {600, 800, 1300, 0, 0, 1100, 5000};
    for (int u = 0; u < 7; ++u) {
        c.UseLiveLoads[0][u] = floors[u];
        c.UseLiveLoads[1][u] = frames[u];
        c.UseLiveLoads[2][u] = seismic[u];
    }
    // Use 4 is half of use 0, rounded to an integer (the halves here are exact).
    for (int r = 0; r < 3; ++r)
        c.UseLiveLoads[r][4] = static_cast<int16_t>(c.UseLiveLoads[r][0] / 2);
    c.DesignReferences = {"建築基準法･同施行令･告示等",
                          "建築物の構造関係技術基準解説書",
                          "鉄筋ｺﾝｸﾘ-ﾄ構造計算規準･同解説",
                          "鋼構造設計規準",
                          "建築基礎構造設計指針",
                          "小規模建築物基礎設計の手引き",
                          "木質構造設計規準･同解説",
                          "３階建て木造住宅の構造設計と防火設計の手引き",
                          "木質系混構造建築物の構造設計の手引き",
                          "準耐火建築物の防火設計指針",
                          "木造軸組工法住宅の許容応力度設計 (2001年 3版)",
                          "木造軸組工法住宅の許容応力度設計 (2008年版)",
                          "木造軸組工法住宅の許容応力度設計 (2017年版)",
                          "静岡県建築構造設計指針・同解説2014年版"};
}

// The dead-load build-up texts offered per part, and the "other" lines.
void FillDeadLoadBuildUps(ChoiceLists& c) {
    // The last figure is the line's total, which in this list is rounded up to a multiple of 50:
    // 250 + 100 + 30 + 200 = 580 is written 600.
    c.RoofBuildUps = {
        "ｶﾞﾙﾊﾞﾘｳﾑ鋼板         : 鋼板      70 + 野地板 100 + たるき 30 + 小屋組 200 =  400",
        "彩色ｽﾚｰﾄ             : 彩色ｽﾚｰﾄ 250 + 野地板 100 + たるき 30 + 小屋組 200 =  600",
        "洋瓦葺き             : 洋瓦     500 + 野地板 100 + たるき 40 + 小屋組 200 =  850",
        "陶器瓦葺き           : 陶器瓦   550 + 野地板 100 + たるき 40 + 小屋組 200 =  900"};
    c.CeilingBuildUps = {
        "ｾｯｺｳﾎﾞｰﾄﾞ 9.5mm      : つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 200                      =  200",
        "ｾｯｺｳﾎﾞｰﾄﾞ 12.5mm     : つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 250                      =  250",
        "ｾｯｺｳﾎﾞｰﾄﾞ 9.5+12.5mm : つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 350                      =  350",
        "ｾｯｺｳﾎﾞｰﾄﾞ 12.5+12.5mm: つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 450                      =  450"};
    c.FloorBuildUps = {
        "ﾌﾛｰﾘﾝｸﾞ床            : ﾌﾛｰﾘﾝｸﾞ（合板含む）250          + 床組 200 + 天井 200 =  650",
        "ﾌﾛｰﾘﾝｸﾞ床            : ﾌﾛｰﾘﾝｸﾞ（合板含む）250 + PB 150 + 床組 200 + 天井 200 =  800",
        "畳床                 : 畳     （合板含む）250          + 床組 200 + 天井 200 =  650",
        "畳床                 : 畳     （合板含む）250 + PB 150 + 床組 200 + 天井 200 =  800",
        "Jﾊﾟﾈﾙ床              : Jﾊﾟﾈﾙ              300          + 床組 200            =  500",
        "ｶｰﾍﾟｯﾄ床             : ｶｰﾍﾟｯﾄ （合板含む）200          + 床組 200 + 天井 200 =  600"};
    c.GroundFloorBuildUps = {
        "ﾌﾛｰﾘﾝｸﾞ床            : ﾌﾛｰﾘﾝｸﾞ（合板含む）250          + 床組 200            =  450",
        "畳床                 : 畳     （合板含む）250          + 床組 200            =  450",
        "ｶｰﾍﾟｯﾄ床             : ｶｰﾍﾟｯﾄ （合板含む）200          + 床組 200            =  400"};
    c.InnerWallBuildUps = {
        "ｾｯｺｳﾎﾞｰﾄﾞ 9.5mm      : 仕上両面 250 + 軸組 150                        =  400",
        "ｾｯｺｳﾎﾞｰﾄﾞ 12.5mm     : 仕上両面 350 + 軸組 150                        =  500",
        "ｾｯｺｳﾎﾞｰﾄﾞ 15mm       : 仕上両面 450 + 軸組 150                        =  600",
        "ｾｯｺｳﾎﾞｰﾄﾞ 12.5+12.5mm: 仕上両面 650 + 軸組 150                        =  800"};
    c.OuterWallBuildUps = {
        "ｶﾞﾙﾊﾞﾘｳﾑ鋼板         : 鋼板 70 + 下地   100 + 軸組 150 + 内部仕上 150 =  500",
        "防火ｻｲﾃﾞｨﾝｸﾞ         : ｻｲﾃﾞｨﾝｸﾞｱ14      250 + 軸組 150 + 内部仕上 150 =  550",
        "防火ｻｲﾃﾞｨﾝｸﾞ         : ｻｲﾃﾞｨﾝｸﾞｱ16      300 + 軸組 150 + 内部仕上 150 =  600",
        "ﾓﾙﾀﾙ仕上             : ﾓﾙﾀﾙ(ﾗｽ下地含む) 700 + 軸組 150 + 内部仕上 150 = 1000",
        "ﾀｲﾙ張り              : ﾀｲﾙ(下地含む)    750 + 軸組 150 + 内部仕上 150 = 1050",
        "ALCﾊﾟﾈﾙ              : ALC ｱ36          250 + 軸組 150 + 内部仕上 150 =  650"};
    // The number is padded to two characters so that the colons line up: "3" becomes "3 ", and "14
    // " is cut to "14".
    for (int n = 1; n <= 14; ++n)
        c.OtherLoadLines.push_back("その他" + (std::to_string(n) + " ").substr(0, 2) +
                                   "        : 0");
}

// The terrain table, the default timbers and depth factors, the default deflection limits and
// the brace-kind factors that a new project copies.
void FillDesignDefaults(ChoiceLists& c) {
    c.TerrainTable[1] = {5, 250, 0.10f, 1.8f, 2.0f};
    c.TerrainTable[2] = {5, 350, 0.15f, 2.0f, 2.2f};
    c.TerrainTable[3] = {5, 450, 0.20f, 2.1f, 2.5f};
    c.TerrainTable[4] = {10, 550, 0.27f, 2.3f, 3.1f};

    const char* names[7] = {"米松(無等級)", "桧(無等級)", "栂(無等級)", "杉(無等級)",
                            "E95-F315",     "E105-F300",  "E120-F330"};
    const float strengths[7][9] = {{2220, 1770, 2820, 240, 900, 1000000, 0, 0, 0},
                                   {2070, 1620, 2670, 210, 780, 900000, 0, 0, 0},
                                   {1920, 1470, 2520, 210, 600, 800000, 0, 0, 0},
                                   {1770, 1350, 2220, 180, 600, 700000, 0, 0, 0},
                                   {2600, 2270, 3150, 300, 600, 950000, 0, 0, 0},
                                   {2320, 2020, 3000, 300, 600, 1050000, 2160, 240, 950000},
                                   {2590, 2240, 3300, 360, 900, 1200000, 2400, 300, 1100000}};
    // Strengths are stored column by column with a stride of 12, which leaves room for kinds 8 to
    // 12; those keep empty names and zero strengths. Kind 6, column 6 lands at 6 * 12 + 6 - 1 = 77
    // and holds 2160.
    for (int k = 1; k <= 7; ++k) {
        c.DefaultTimberNames[k] = names[k - 1];
        for (int col = 0; col < 9; ++col)
            c.DefaultTimberStrengths[col * 12 + k - 1] = strengths[k - 1][col];
    }
    c.DefaultDepthFactorList[5] = 2;
    c.DefaultDepthFactorList[6] = 1;
    c.DefaultDepthFactorList[7] = 1;
    // Depths rise and act as upper bounds, so 18 cm falls under the 20 entry, factor 1.05. Keep
    // the order and the closing 32767 entry when changing a list.
    c.DepthFactorLists[1] = {{10, 1.13f},  {15, 1.08f},  {20, 1.05f},  {25, 1.02f},
                             {30, 1.0f},   {45, 0.96f},  {60, 0.93f},  {75, 0.91f},
                             {90, 0.89f},  {105, 0.87f}, {120, 0.86f}, {135, 0.85f},
                             {150, 0.84f}, {165, 0.83f}, {180, 0.82f}, {32767, 0.8f}};
    c.DepthFactorLists[2] = {{10, 1.0f}, {15, 0.96f}, {20, 0.93f},
                             {25, 0.9f}, {30, 0.89f}, {32767, 0.85f}};

    // Cases 0 and 2 take a limit by kind, cases 1 and 3 a common 150 with twice the centimetres.
    // Case 2, kind 1 is index 7 with 250; case 3, kind 1 is index 10 with 150.
    const float longTerm[3] = {200, 250, 300};
    for (int kind = 0; kind < 3; ++kind) {
        for (int cs : {0, 2}) {
            c.DefaultDeflectionLimits[cs * 3 + kind] = longTerm[kind];
            c.DefaultDeflectionCm[cs * 3 + kind] = 2;
        }
        for (int cs : {1, 3}) {
            c.DefaultDeflectionLimits[cs * 3 + kind] = 150;
            c.DefaultDeflectionCm[cs * 3 + kind] = 4;
        }
    }
    c.DefaultCreepDeflectionLimit = 250;

    // Three rows of five, though the line breaks after eight values: row 1, kind 3 is index 1 * 5
    // + 3 - 1 = 7, factor 1.5.
    c.BraceKindFactors = {1.0f, 2.0f, 2.5f, 5.0f, 0.0f, 1.0f, 1.0f, 1.5f,
                          1.0f, 2.0f, 1.0f, 1.5f, 2.0f, 3.0f, 1.0f};
}

// The grade, number, direction and letter labels.
void FillLabels(ChoiceLists& c) {
    for (int i = 0; i < 10; ++i) c.GradeNames[i] = FullWidthPlus("０", i);
    c.GradeNames[10] = "１０";
    for (int i = 0; i < 10; ++i) c.NumberLabels[i] = FullWidthPlus("０", i);
    for (int i = 10; i <= 20; ++i) c.NumberLabels[i] = std::to_string(i);
    c.DirectionMarks = {"Ｘ", "Ｙ"};
    c.DirectionNames = {"Ｘ方向", "Ｙ方向"};
    c.DirectionLetters = {"X", "Y"};
    c.DirectionLettersLower = {"x", "y"};
    c.KanaLabels = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ"};
    for (int i = 0; i < 10; ++i) c.LetterLabels[i] = FullWidthPlus("Ａ", i);
    c.LoadDirectionMarks = {"→", "↑", "←", "↓", "46", "46"};
    for (int i = 0; i < 6; ++i) c.LoadDirectionMarksParen[i] = "(" + c.LoadDirectionMarks[i] + ")";
}

// The canonical order of the data-file sections.
void FillSectionNames(ChoiceLists& c) {
    auto& s = c.SectionNameList;
    s.push_back(":COMMENT");
    // There is no GENERAL24: the numbers run from 1 to 23 and go on at 25.
    for (int n = 1; n <= 23; ++n) s.push_back(":GENERAL" + std::to_string(n));
    for (int n : {25, 26, 27}) s.push_back(":GENERAL" + std::to_string(n));
    for (const char* g :
         {":GAIYOU01060", ":GAIYOU01070", ":GAIYOU01120", ":GAIYOU01080", ":GAIYOU01081",
          ":GAIYOU01160", ":GAIYOU02070", ":GAIYOU05000", ":ORYOKUDO", ":JIKUBEND"})
        s.push_back(g);
    for (const char* base : {":TAIRYOKU_KABE", ":KABE", ":HASHIRA"})
        for (int n = 1; n <= 4; ++n) s.push_back(base + std::to_string(n));
    for (const char* t : {":TSUKA0", ":TSUKA11", ":TSUKA12", ":TSUKA13", ":KHARI"}) s.push_back(t);
    for (const char* base : {":HARI", ":NEDA_DIRECTION"})
        for (int n : {0, 1, 2, 3, 4, 11, 12, 13}) s.push_back(base + std::to_string(n));
    for (const char* t : {":PNEDA", ":CHARI", ":SHARI", ":GAISYUU", ":SUBFILE", ":VIEW", ":TMLRUN"})
        s.push_back(t);
}

void Fill(ChoiceLists& c) {
    // Without this reset a refill would append the OtherLoadLines and the section names a second
    // time, giving 154 names instead of 77.
    c = ChoiceLists{};
    FillGeneralChoices(c);
    FillDeadLoadBuildUps(c);
    FillDesignDefaults(c);
    // Must follow the reset, which clears the slab fields too. It writes through lists(), the
    // object both callers pass as c.
    InitSlabMaterials();
    FillLabels(c);
    FillSectionNames(c);
}

}  // namespace

// Uses lists() and not choiceLists(): during a first fill the flag is still false, so
// choiceLists() would start Fill again and recurse without end. Names and values pair up by index:
// "Fc = 24" is index 2, with 0.74 long term and 1.11 short term, 1.5 times as much.
void InitSlabMaterials() {
    ChoiceLists& c = lists();
    c.SlabRebarNames = {"SR235", "SD295", "SD345"};
    c.SlabRebarTensionLong = {155, 195, 215};
    c.SlabRebarTensionShort = {235, 295, 320};  // SD345 short term is 320 in the slab design
    c.SlabConcreteNames = {"Fc = 18", "Fc = 21", "Fc = 24", "Fc = 27", "Fc = 30"};
    c.SlabConcreteShearLong = {0.6f, 0.7f, 0.74f, 0.77f, 0.79f};
    c.SlabConcreteShearShort = {0.9f, 1.05f, 1.11f, 1.155f, 1.185f};
    c.RebarAreas = {71, 127, 199, 287};
}

const ChoiceLists& choiceLists() {
    static bool filled = false;
    if (!filled) {
        // The flag is set after the fill, so if Fill throws, the next call starts over from the
        // reset.
        Fill(lists());
        filled = true;
    }
    return lists();
}

// Leaves the flag alone, so a first choiceLists() afterwards fills once more with the same values.
// A reference to the whole struct survives a refill, but pointers into its vectors do not.
void FillChoiceLists() {
    Fill(lists());
}

}  // namespace core
