// The member kinds' names, stored codes and field captions, kind by kind (0-30), against the
// lists the member window and the data files were written with before the kind table held them.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "sub/program/member_kinds.h"
#include "sub/program/sub_data.h"

namespace {

// Lies past the highest listed kind, 25, so kinds 26 to 30 are tried as well and must come back
// without name, code or captions.
constexpr int kLastKindTried = 30;

// One row covers all kinds that share a caption to the last character. The blanks inside a caption
// are compared too, which is why captions that look alike, such as those of kinds 1 and 10 for
// field 0, have separate rows.
struct LabelRow {
    int field;
    std::initializer_list<int> kinds;
    const char* caption;
};

// The captions of the member values, by field and the kinds that show it; every other is empty.
const LabelRow kFieldLabelRows[] = {
    {0, {1, 2, 3, 4, 5, 6, 7}, "材幅               ｂ(cm)"},
    {0, {9}, "材寸               ｂ(cm)"},
    {0, {10, 11, 12}, "材幅              ｂ(cm)"},
    {0, {13}, "材幅             ｂ(cm)"},
    {0, {17}, "短辺         Lx(m)"},
    {0, {22, 23}, "接地圧負担幅    (m)"},
    {0, {24, 25}, "引き抜き力     Ｖt(kN)"},
    {1, {1, 2, 3, 4, 5, 6, 7}, "材せい             Ｄ(cm)"},
    {1, {9}, "材寸               Ｄ(cm)"},
    {1, {10, 11, 12}, "材せい            Ｄ(cm)"},
    {1, {13}, "材せい           Ｄ(cm)"},
    {1, {17}, "長辺         Ly(m)"},
    {1, {22, 23}, "梁幅         ｂ (cm)"},
    {1, {24, 25}, "土台有効幅     ｂ (cm)"},
    {2, {1, 3, 5, 6}, "スパン             Ｌ(cm)"},
    {2, {2, 4}, "軒出               ｌ(cm)"},
    {2, {7}, "スパン             Lk(cm)"},
    {2, {9}, "材長               Lk(cm)"},
    {2, {10, 11}, "スパン            Ｌ(cm)"},
    {2, {12}, "スパン１          ａ(cm)"},
    {2, {13}, "スパン           Ｌ(cm)"},
    {2, {22, 23}, "梁せい       Ｄ (cm)"},
    {3, {1, 2, 3, 4, 5, 6, 7}, "負担幅             Ｗ(cm)"},
    {3, {9}, "風圧力負担幅       Ｗ(cm)"},
    {3, {10, 11}, "負担幅            Ｗ(cm)"},
    {3, {12}, "スパン２          ｂ(cm)"},
    {3, {13}, "風圧力負担幅     Ｗ(cm)"},
    {3, {15, 16}, "合計軸力       Ｗ(kN)"},
    {3, {22, 23}, "スパン       Ｌ1(m)"},
    {3, {24, 25}, "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ1(cm)"},
    {4, {1, 2, 3, 4, 5, 6}, "固定荷重           wg(N/m2)"},
    {4, {7}, "鉛直荷重           Ｎ(N)"},
    {4, {9}, "長期鉛直荷重       Nl(N)"},
    {4, {10, 11}, "固定荷重          wg(N/m2)"},
    {4, {12}, "負担幅            Ｗ(cm)"},
    {4, {13}, "鉛直等分布荷重   ω(N/cm)"},
    {4, {15, 16}, "基礎長さ       Ｌ(m)"},
    {4, {23}, "スパン       Ｌ2(m)"},
    {4, {25}, "ｱﾝｶｰﾎﾞﾙﾄ間距離 ｌ2(cm)"},
    {5, {1, 2, 3, 4, 5, 6}, "積載荷重           wl(N/m2)"},
    {5, {9}, "短期鉛直荷重       Ns(N)"},
    {5, {10, 11}, "積載荷重          wl(N/m2)"},
    {5, {12}, "固定荷重          wg(N/m2)"},
    {5, {13}, "風力係数         Ｃ"},
    {5, {16}, "ねじり基礎長さ LT(m)"},
    {5, {23}, "引き抜き力   Ｖt(kN)"},
    {6, {1, 2, 3, 4}, "風力係数 Ｃ  -:吹上,+:吹下"},
    {6, {7, 9}, "風力係数           Ｃ"},
    {6, {10, 11}, "長期集中荷重      Pl(N)"},
    {6, {12}, "積載荷重          wl(N/m2)"},
    {6, {15, 16}, "               dt(cm)"},
    {6, {17}, "             dt(cm)"},
    {6, {22, 23}, "             dt (cm)"},
    {7, {9}, "追加荷重           Ｐ(N)"},
    {7, {10}, "短期集中荷重      Ps(N)"},
    {7, {12}, "長期集中荷重      Pl(N)"},
    {8, {9}, "追加荷重作用点     ａ(cm)"},
    {8, {10}, "集中荷重作用点    ａ(cm)"},
    {9, {1, 2}, "勾配"},
};

// The kind is written out in each row because the numbers have gaps, so a row's position cannot
// stand for it.
struct KindRow {
    int kind;
    const char* name;
    int16_t code;
};

// Kinds 0, 8, 14 and 21 have no row and are expected to be blank. Kinds 18, 19 and 20 have a name
// and a code here but no caption row, so all their captions must be empty.
const KindRow kKindRows[] = {
    {1, "たる木一般", 101},    {2, "たる木軒先", 102},
    {3, "母屋一般", 103},      {4, "母屋軒先", 104},
    {5, "棟木", 105},          {6, "根太", 106},
    {7, "間柱", 107},          {9, "柱", 201},
    {10, "梁", 202},           {11, "片持ち梁", 203},
    {12, "はね出し梁", 204},   {13, "耐風梁", 205},
    {15, "布基礎", 301},       {16, "偏心布基礎", 302},
    {17, "べた基礎", 303},     {18, "べた基礎３", 304},
    {19, "独立基礎", 305},     {20, "杭基礎", 306},
    {22, "地中梁(長期)", 307}, {23, "地中梁(短期)", 308},
    {24, "土台隅角部", 309},   {25, "土台一般部", 310},
};

// The caption the lists give field `field` of `kind`, "" for none.
std::string ListedCaption(int kind, int field) {
    // For kind 12 and field 4 the search ends with the one row listing 12 under field 4; kind 8 is
    // in no row and gives "".
    std::string found;
    for (const LabelRow& row : kFieldLabelRows)
        for (int k : row.kinds)
            if (k == kind && row.field == field) {
                // The search goes on after a match so that a pair listed twice is reported as a
                // mistake in the table itself; the later caption would then be the one returned.
                EXPECT_EQ(found, "") << "kind " << kind << " field " << field << " listed twice";
                found = row.caption;
            }
    return found;
}

// The pointer refers to the static table and is null for a number without a row, so the caller
// must test it before use.
const KindRow* ListedKind(int kind) {
    for (const KindRow& row : kKindRows)
        if (row.kind == kind) return &row;
    return nullptr;
}

TEST(SubMemberKindNames, EveryKindHasTheListedNameCodeAndCaptions) {
    // Every number from 0 on is asked for, not just the listed ones, so a kind added to the
    // program's table within this range fails until it is listed here.
    for (int kind = 0; kind <= kLastKindTried; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const sub::MemberKind& k = sub::memberKind(kind);
        const KindRow* row = ListedKind(kind);
        // Wrapped in std::string so that the characters are compared and not the addresses of two
        // literals.
        EXPECT_EQ(std::string(k.name), row ? row->name : "");
        EXPECT_EQ(k.code, row ? row->code : 0);
        // Runs over all fields the program holds, so a caption on a field that the lists leave out
        // fails too. EXPECT lets the loop go on, and one run shows every difference.
        for (int f = 0; f < sub::kFieldCount; ++f)
            EXPECT_EQ(std::string(k.captions[static_cast<size_t>(f)]), ListedCaption(kind, f))
                << "field " << f;
    }
}

}  // namespace
