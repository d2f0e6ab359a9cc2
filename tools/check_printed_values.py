#!/usr/bin/env python3
"""Reads calculation reports (.out, Shift-JIS) and prints each quantity the report prints in
two places with digits that disagree, and each printed sum that is not the sum of its printed
terms:

    tools/check_printed_values.py <report.out or folder> ...

prints file: kind: what was printed where, and exits 1 when it found any; 0 otherwise.

Two printings of one quantity with the same number of decimals must be the same digits. With
different numbers of decimals (231.616 kN·m beside 231.62) they must be roundings of one value:
the ranges each printing stands for must meet. What is compared:

- the overturning check: the total weight ΣＷ, the moments ΣＭ, the base width Ｌ, the offset
  Ｌ0, the eccentricity e and the ground pressure sσe on their own lines against the same
  values quoted in the lines that work with them;
- the overturning tables: their storey shears against the wind table's ΣwQi (same decimals)
  and the seismic table's eQi, their moments against the overturning check's ΣＭE and ΣＭW,
  the weight breakdown "a + b = c" added up, its c against Σw/2 and its a against the
  overturning check's building weight W (when both are of the foundation level);
- the storey stiffness and strength totals of the wall stiffness tables against the totals of
  the line check tables of the same storey, direction and sense;
- the building-weight table's ΣWi against the seismic table's ΣWi;
- the seismic table's ΣPi against the line check tables' storey strength;
- the wall tables' line stiffness against the storey drift table's Di of the same line.
"""
import os
import re
import sys
from fractions import Fraction

NUM = r'(-?\d+\.\d+)'
NUMBER = re.compile(NUM)


def heading(lines, title):
    """The index of the first line that ends with the heading `title`, or None."""
    return next((i for i, l in enumerate(lines) if l.strip().endswith(title)), None)


def decimals(text):
    return len(text.split('.')[1]) if '.' in text else 0


def agree(a, b):
    """Two printed numbers (texts) stand for one value: the same digits with the same decimals;
    ranges that meet otherwise."""
    da, db = decimals(a), decimals(b)
    if da == db:
        return Fraction(a) == Fraction(b)
    half_a = Fraction(1, 2 * 10 ** da)
    half_b = Fraction(1, 2 * 10 ** db)
    return abs(Fraction(a) - Fraction(b)) <= half_a + half_b


def cells(line):
    """The cells of a table row, without their frame."""
    if '│' not in line:
        return []
    parts = line.split('│')
    return [p.strip() for p in parts[1:-1]]


def first_number(text):
    m = NUMBER.search(text)
    return m.group(0) if m else None


STOREY_MARKS = '１２３４５６７８９'


def overturning_text(lines, faults):
    """The overturning check's lines: each value against its quotes. Returns the building weight
    W, ΣＭE and ΣＭW per direction as printed."""
    found = {}
    start = heading(lines, '転倒モーメントによる短期接地圧の検定')
    if start is None:
        return found
    total = None
    direction = None
    values = {}
    i = start + 1
    while i < len(lines) and not re.match(r'\s*\d+(\.\d+)*\.\s', lines[i]):
        line = lines[i]
        m = re.search(r'建物総重量.* W  =\s*(\S+)', line)
        if m:
            found['W'] = m.group(1)
        m = re.search(r'合計重量\s+ΣＷ =\s*(\S+)', line)
        if m:
            total = m.group(1)
        m = re.match(r'\s+([ＸＹ])方向\s*$', line)
        if m:
            direction = m.group(1)
            values = {}
        if direction:
            for key, rx in (('ME', r'ΣＭE =\s*(\S+)'), ('MW', r'ΣＭW.=\s*(\S+)'),
                            ('M', r'最大転倒モーメント ΣＭ. =\s*(\S+)'),
                            ('L', r'基礎底版幅\s+Ｌ.\s+=\s*(\S+)')):
                m = re.search(rx, line)
                if m:
                    values[key] = m.group(1)
                    found[(key, direction)] = m.group(1)
            m = re.search(r'Ｌ0.\s+=\s+｜\(sp', line)
            if m:
                values['L0'] = first_number(lines[i + 2])
            m = re.search(r'=\s+%s／%s \+ %s$' % (NUM, NUM, NUM), line)
            if m:
                for key, quoted in (('M', m.group(1)), ('ΣＷ', m.group(2)), ('L0', m.group(3))):
                    have = total if key == 'ΣＷ' else values.get(key)
                    if have and not agree(have, quoted):
                        faults.append('overturning check %s: %s printed %s, quoted %s' %
                                      (direction, key, have, quoted))
                values['e'] = first_number(lines[i + 1])
            m = re.search(r'=\s+(?:2／\(3\(1／2 - |1 \+ 6×)%s／%s' % (NUM, NUM), line)
            if m:
                for key, quoted in (('e', m.group(1)), ('L', m.group(2))):
                    if values.get(key) and not agree(values[key], quoted):
                        faults.append('overturning check %s: %s printed %s, quoted %s' %
                                      (direction, key, values[key], quoted))
            m = re.search(r'=\s+\S+×\(%s／%s\)$' % (NUM, NUM), line)
            if m and total and not agree(total, m.group(1)):
                faults.append('overturning check %s: ΣＷ printed %s, quoted %s' %
                              (direction, total, m.group(1)))
            m = re.search(r'^\s+=\s+%s \(kN/m' % NUM, line)
            if m:
                values['sσe'] = m.group(1)
            m = re.search(r'／2qa =\s+%s／' % NUM, line)
            if m and values.get('sσe') and not agree(values['sσe'], m.group(1)):
                faults.append('overturning check %s: sσe printed %s, quoted %s' %
                              (direction, values['sσe'], m.group(1)))
        i += 1
    return found


def overturning_tables(lines):
    """The two overturning tables: {case: {direction: (half weight, [shear per storey, top
    first], moment)}} and the weight line's terms (a, b, c) when it has them."""
    start = heading(lines, '転倒の検討')
    tables = {}
    breakdown = None
    if start is None:
        return tables, breakdown
    case = None
    direction = None
    i = start + 1
    while i < len(lines) and not re.match(r'\s*\d+(\.\d+)*\.\s', lines[i]):
        line = lines[i]
        m = re.search(r'転倒基礎重量 = (\S+) \+ (\S+) = (\S+?)）', line)
        if m:
            breakdown = m.groups()
        if '地震時モーメント' in line:
            case = 'seismic'
        elif '風圧時モーメント' in line:
            case = 'wind'
        c = cells(line)
        if case and len(c) == 5 and ('×' in c[3]):
            if c[0] in ('Ｘ', 'Ｙ'):
                direction = c[0]
                tables.setdefault(case, {})[direction] = [c[1], [], None]
            entry = tables[case][direction]
            m = re.match(r'(\S+)×(\S+)(?: \+| = (\S+))', c[3])
            if m:
                entry[1].append(m.group(1))
                if m.group(3):
                    entry[2] = m.group(3)
        i += 1
    return tables, breakdown


def wind_table(lines):
    """The wind table's ΣwQi per direction (sense → or ↑), storeys top first."""
    start = heading(lines, '風圧力の算定')
    out = {}
    if start is None:
        return out
    mark = None
    for line in lines[start + 1:]:
        if not line.startswith(' │') and not line.startswith(' ├') and not line.startswith(' ┌') \
                and not line.startswith(' └') and out:
            break
        c = cells(line)
        if len(c) != 9:
            continue
        if c[0]:
            mark = c[0]
        if mark not in ('Ｘ→', 'Ｙ↑'):
            continue
        if c[6] and NUMBER.fullmatch(c[6]):
            out.setdefault(mark[0], []).append(c[6])
    return out


def seismic_table(lines):
    """The seismic table's ΣWi and eQi per storey mark, in order (top first)."""
    start = heading(lines, '地震力の算定')
    weights, shears = [], []
    if start is None:
        return weights, shears
    added = False
    for line in lines[start + 1:]:
        if line.strip().startswith('└'):
            break
        c = cells(line)
        if len(c) < 10:
            continue
        if c[0]:
            weights.append((c[0], c[2]))
            shears.append(None)
        if c[6] and not NUMBER.fullmatch(c[6]):
            added = True  # an added force: the annotated eQi, not compared
        if shears and c[6] and NUMBER.fullmatch(c[6]) and shears[-1] is None:
            shears[-1] = c[6]
    return weights, [] if added else shears


def building_weights(lines):
    """The building-weight table's ΣWi per storey mark (the first, seismic line)."""
    start = next((i for i, l in enumerate(lines) if '建物荷重の算定' in l), None)
    out = {}
    if start is None:
        return out
    mark = None
    for line in lines[start + 1:]:
        if line.strip().startswith('└'):
            break
        c = cells(line)
        if len(c) != 7:
            continue
        if c[0]:
            mark = c[0]
        if c[6] and NUMBER.fullmatch(c[6]) and mark not in out:
            out[mark] = c[6]
    return out


def storey_totals(lines, heading, total_cells):
    """{(storey, direction, sense): (the total row's cells)} of the tables under the headings
    matched by `heading` (a pattern giving storey, direction and sense)."""
    out = {}
    key = None
    for line in lines:
        m = re.match(heading, line)
        if m:
            key = m.groups()
            continue
        c = cells(line)
        if key and c and c[0] == '計':
            out[key] = tuple(c[k] for k in total_cells)
            key = None
    return out


def rigidity_tables(lines, faults):
    """The rigidity-centre tables: the total row's sums (kN) against the result line under it,
    which quotes them in N; the rigidity centre of the result line against the eccentricity
    lines; the centre of gravity there against the centre-of-gravity tables' result lines."""
    gravity = {}
    storey = None
    pending = None  # (ΣD, ΣD·x) of the last total row
    centres = {}
    for line in lines:
        m = re.match(r'\s(\S+階)重心位置 Ｏ([xy])\s*$', line)
        if m:
            storey = m.group(1)
        m = re.match(r'\s*Ｏ([xy]) = Σ\(Ｗj・[xy]j\)／ΣＷj = .* = %s\(m\)' % NUM, line)
        if m and storey:
            gravity[(storey, m.group(1))] = m.group(2)
        m = re.match(r'\s(\S+階)地震 ', line)
        if m:
            storey = m.group(1)
            centres = {}
        c = cells(line)
        if c and c[0] == '計' and len(c) in (6, 7) and c[3]:
            pending = (c[1], c[3])
        m = re.match(r'Ｇ([xy]) = Σ\(D[xy]j・[xy]j\)／ΣD[xy]j = (-?\d+) ／ (-?\d+) = %s\(m\)' % NUM,
                     line.strip())
        if m and pending:
            for name, kilo, newton in (('ΣD・x', pending[1], m.group(2)),
                                       ('ΣD', pending[0], m.group(3))):
                if Fraction(kilo) * 1000 != Fraction(newton):
                    faults.append('rigidity centre %s %s: total row %s kN, result line %s N' %
                                  (storey, name, kilo, newton))
            centres[m.group(1)] = m.group(4)
            pending = None
        m = re.match(r'\s+重心\s+Ｏ([xy])\s+=\s+%s\(m\)' % NUM, line)
        if m and (storey, m.group(1)) in gravity and \
                not agree(gravity[(storey, m.group(1))], m.group(2)):
            faults.append('centre of gravity %s %s: its table %s, eccentricity lines %s' %
                          (storey, m.group(1), gravity[(storey, m.group(1))], m.group(2)))
        m = re.match(r'\s+剛心\s+Ｇ([xy])\s+=\s+%s\(m\)' % NUM, line)
        if m and m.group(1) in centres and not agree(centres[m.group(1)], m.group(2)):
            faults.append('rigidity centre %s %s: result line %s, eccentricity lines %s' %
                          (storey, m.group(1), centres[m.group(1)], m.group(2)))


def section_lines(lines, title):
    """The lines of the section whose heading ends with title, up to the next numbered heading."""
    start = heading(lines, title)
    if start is None:
        return []
    out = []
    for line in lines[start + 1:]:
        if re.match(r'\s*\d+(\.\d+)*\.\s', line):
            break
        out.append(line)
    return out


def weight_lines(block):
    """{symbol: printed value} of the lines "label  X = value (kN)" of a block."""
    out = {}
    for line in block:
        m = re.match(r'\s+\S.*?\s(\S+(?: \+ \S+)?)\s*=\s+%s \(kN\)' % NUM, line)
        if m:
            out.setdefault(m.group(1), m.group(2))
    return out


def weight_sums(lines, faults):
    """Sums printed under the weights they add up: the ground-pressure text's ΣＷ, the
    foundation reactions' ΣW and ΣW + Wb (the same digits as the printed terms added), and the
    long-term ground pressure's W (two decimals: a rounding of the terms' sum)."""
    def total(values, names):
        return sum(Fraction(values[n]) for n in names if n in values)

    text = weight_lines(section_lines(lines, '転倒モーメントによる短期接地圧の検定'))
    if 'ΣＷ' in text:
        terms = [n for n in ('W', 'W1', 'Wt', 'WL', 'WS') if n in text]
        if total(text, terms) != Fraction(text['ΣＷ']):
            faults.append('ground pressure weight: %s printed as %s' %
                          (' + '.join(text[n] for n in terms), text['ΣＷ']))
    reactions = weight_lines(section_lines(lines, '基礎反力'))
    if 'ΣW' in reactions:
        terms = [n for n in ('Wt', 'W1', 'Ws', 'WL', 'Wk', 'We') if n in reactions]
        if total(reactions, terms) != Fraction(reactions['ΣW']):
            faults.append('foundation weight: %s printed as %s' %
                          (' + '.join(reactions[n] for n in terms), reactions['ΣW']))
        if 'Wb' in reactions and 'ΣW + Wb' in reactions and \
                Fraction(reactions['ΣW']) + Fraction(reactions['Wb']) != \
                Fraction(reactions['ΣW + Wb']):
            faults.append('foundation reactions: %s + %s printed as %s' %
                          (reactions['ΣW'], reactions['Wb'], reactions['ΣW + Wb']))
    block = section_lines(lines, '長期接地圧の検定')
    weights = weight_lines(block)
    for i, line in enumerate(block):
        m = re.match(r'\s+(?:W|基礎底版幅 B) = \((.*?)\)', line)
        if not m or i + 1 >= len(block):
            continue
        names = re.findall(r'[^\s+]+', m.group(1).replace('WT', 'Wt'))
        quoted = re.match(r'\s+= %s /' % NUM, block[i + 1])
        if not quoted or not all(n in weights for n in names):
            continue
        value = total(weights, names)
        slack = Fraction(len(names), 2000) + Fraction(1, 200)
        if abs(value - Fraction(quoted.group(1))) > slack:
            faults.append('long-term ground pressure: %s quoted as %s' %
                          (' + '.join(weights[n] for n in names), quoted.group(1)))


def seismic_strengths(lines):
    """The seismic table's ΣPi: {(storey, direction, sense): value}."""
    start = heading(lines, '地震力の算定')
    out = {}
    if start is None:
        return out
    storey = None
    for line in lines[start + 1:]:
        if line.strip().startswith('└'):
            break
        c = cells(line)
        if len(c) < 10:
            continue
        if c[0]:
            storey = c[0] + '階'
        if storey and len(c[7]) == 2 and NUMBER.fullmatch(c[8]):
            out[(storey, c[7][0], c[7][1])] = c[8]
    return out


def line_stiffnesses(lines):
    """The wall tables' line stiffness ΣKa': {(storey, direction, sense, line): value}."""
    out = {}
    key = None
    line_name = None
    for line in section_lines(lines, ' 許容耐力と剛性'):
        m = re.match(r'\s(\S+階)([ＸＹ])方向 (\S)\s*$', line)
        if m:
            key = m.groups()
            continue
        c = cells(line)
        if not key or len(c) < 10:
            continue
        if c[0]:
            line_name = c[0]
        if line_name and line_name != '計' and NUMBER.fullmatch(c[7]):
            out.setdefault(key + (line_name,), c[7])
    return out


def drift_stiffnesses(lines):
    """The storey drift table's Di per line: [((storey, direction, sense, line), value)]."""
    out = []
    storey = direction = None
    for line in section_lines(lines, '層間変形角（令１０９条の２の２）'):
        c = cells(line)
        if len(c) < 8:
            continue
        if c[0]:
            storey = c[0] + '階'
        if c[2]:
            direction = c[2]
        if storey and direction and len(direction) == 2 and c[3] and NUMBER.fullmatch(c[4]):
            out.append(((storey, direction[0], direction[1], c[3]), c[4]))
    return out


def check(path):
    with open(path, 'rb') as f:
        lines = f.read().decode('cp932', 'replace').split('\n')
    lines = [l.rstrip('\r') for l in lines]
    faults = []
    text = overturning_text(lines, faults)
    tables, breakdown = overturning_tables(lines)
    wind = wind_table(lines)
    weights, shears = seismic_table(lines)

    for d, entry in tables.get('wind', {}).items():
        printed = wind.get(d, [])
        if len(printed) == len(entry[1]):
            for k, (a, b) in enumerate(zip(printed, entry[1])):
                if not agree(a, b):
                    faults.append('wind shear %s storey %d from the top: wind table %s, '
                                  'overturning table %s' % (d, k + 1, a, b))
    for d, entry in tables.get('seismic', {}).items():
        if shears and len(shears) == len(entry[1]):
            for k, (a, b) in enumerate(zip(shears, entry[1])):
                if a and not agree(a, b):
                    faults.append('seismic shear %s storey %d from the top: seismic table %s, '
                                  'overturning table %s' % (d, k + 1, a, b))
    for case, key in (('seismic', 'ME'), ('wind', 'MW')):
        for d, entry in tables.get(case, {}).items():
            quoted = text.get((key, d))
            if quoted and entry[2] and not agree(quoted, entry[2]):
                faults.append('overturning moment %s %s: overturning check %s, table %s' %
                              (key, d, quoted, entry[2]))
    if breakdown:
        a, b, c = breakdown
        if Fraction(a) + Fraction(b) != Fraction(c):
            faults.append('overturning weight: %s + %s printed as %s' % (a, b, c))
        for d, entry in tables.get('seismic', {}).items():
            # Σw/2 printed with two decimals against half of Σw printed with three.
            half = Fraction(entry[0])
            if abs(Fraction(c) / 2 - half) > Fraction(1, 4000) + Fraction(1, 200):
                faults.append('overturning weight: Σw %s against Σw/2 %s' % (c, entry[0]))
            break
        if text.get('W') and weights and weights[-1][0] == 'Ｆ' and not agree(text['W'], a):
            faults.append('building weight: overturning check W %s, overturning table %s' %
                          (text['W'], a))

    rigidity_tables(lines, faults)
    weight_sums(lines, faults)

    marks = building_weights(lines)
    for mark, seismic in weights:
        if mark in marks and not agree(marks[mark], seismic):
            faults.append('storey weight ΣWi %s: weight table %s, seismic table %s' %
                          (mark, marks[mark], seismic))

    stiffness = storey_totals(lines, r'\s(\S+階)([ＸＹ])方向 (\S)\s*$', (7, 9))
    checks = storey_totals(lines, r'\s(\S+階)地震([ＸＹ])方向\((\S)\)\s*$', (2, 4))
    for key, (total, strength) in sorted(stiffness.items()):
        if key in checks:
            di, pa = checks[key]
            if not agree(total, di):
                faults.append('storey stiffness %s%s%s: wall table %s, line check %s' %
                              (key + (total, di)))
            if not agree(strength, pa):
                faults.append('storey strength %s%s%s: wall table %s, line check %s' %
                              (key + (strength, pa)))
    for key, strength in seismic_strengths(lines).items():
        if key in checks and not agree(strength, checks[key][1]):
            faults.append('storey strength %s%s%s: seismic table %s, line check %s' %
                          (key + (strength, checks[key][1])))
    lines_of = line_stiffnesses(lines)
    for key, di in drift_stiffnesses(lines):
        if key in lines_of and not agree(lines_of[key], di):
            faults.append('line stiffness %s%s%s %s: wall table %s, storey drift %s' %
                          (key + (lines_of[key], di)))
    return faults


def main():
    paths = []
    for arg in sys.argv[1:]:
        if os.path.isdir(arg):
            paths += sorted(os.path.join(arg, n) for n in os.listdir(arg)
                            if n.lower().endswith('.out'))
        else:
            paths.append(arg)
    if not paths:
        print(__doc__.strip().split('\n\n')[1])
        return 2
    found = 0
    for path in paths:
        for fault in check(path):
            print('%s: %s' % (path, fault))
            found += 1
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
