# The figures of counter_machine_budgets_test.cpp, in exact rationals of the machines' doubles, from the
# rules in plain words: a state is (level, failures in a row that stayed here, drops in a row).
# Run: python3 counter_machine_budgets_reference.py (a minute or two).
from fractions import Fraction as F

class Level:
    def __init__(self, p, fail_to, loses, coke, destroy=0.0, step=0.0, most=0.0, pity=0):
        self.p, self.fail_to, self.loses, self.coke = F(p), fail_to, loses, coke
        self.destroy, self.step, self.most, self.pity = F(destroy), F(step), F(most), pity

class Machine:
    def __init__(self, levels, chance_time=0, replacement=0):
        self.levels, self.top, self.k, self.r = levels, len(levels) - 1, chance_time, replacement

def ceiling(rule):
    return min(max(rule.most, rule.p), 1 - rule.destroy)

def counted(rule):
    # failures beyond this change nothing: pity, or the chance at its ceiling
    if rule.pity: return rule.pity
    if rule.step == 0: return 0
    f = 0
    while rule.p + f * rule.step < ceiling(rule): f += 1
    return f

def outcomes(m, state, target):
    """[(chance, next state or 'reached', lost)]"""
    level, fails, drops = state
    rule = m.levels[level]
    up = 'reached' if level + 1 == target else (level + 1, 0, 0)
    if level < m.top and ((m.k and drops >= m.k) or (rule.pity and fails >= rule.pity)):
        return [(F(1), up, 0)]
    p = rule.p if fails == 0 or rule.step == 0 else min(rule.p + fails * rule.step, ceiling(rule))
    out = []
    if p > 0: out.append((p, up, 0))
    fail = 1 - p - rule.destroy
    if fail > 0:
        to = rule.fail_to
        if rule.loses: out.append((fail, (to, 0, 0), 1))
        elif to == level: out.append((fail, (to, min(fails + 1, counted(rule)), 0), 0))
        elif to < level and m.k: out.append((fail, (to, 0, drops + 1), 0))
        else: out.append((fail, (to, 0, 0), 0))
    if rule.destroy > 0: out.append((rule.destroy, (m.r, 0, 0), 1))
    return out

def within_attempts(m, start, target, ns):
    dist, reached, result = {(start, 0, 0): F(1)}, F(0), {}
    for n in range(max(ns) + 1):
        if n in ns: result[n] = reached
        nxt = {}
        for s, w in dist.items():
            for c, t, _ in outcomes(m, s, target):
                if t == 'reached': reached += w * c
                else: nxt[t] = nxt.get(t, 0) + w * c
        dist = nxt
    return result

def attempts_quantiles(m, start, target, qs=(F(1, 2), F(9, 10), F(99, 100))):
    dist, reached, n, found = {(start, 0, 0): F(1)}, F(0), 0, []
    while len(found) < len(qs):
        while len(found) < len(qs) and reached >= qs[len(found)]:
            assert reached != qs[len(found)], 'a tie: pick other chances'
            found.append(n)
        nxt = {}
        for s, w in dist.items():
            for c, t, _ in outcomes(m, s, target):
                if t == 'reached': reached += w * c
                else: nxt[t] = nxt.get(t, 0) + w * c
        dist, n = nxt, n + 1
    return found

def coke_and_losses(m, start, target, cmax):
    """ends[c][losses]: the chance to reach having spent exactly c coke after that many losses"""
    arrive = [dict() for _ in range(cmax + 1)]
    arrive[0][((start, 0, 0), 0)] = F(1)
    ends = [dict() for _ in range(cmax + 1)]
    for c in range(cmax + 1):
        for (s, lost), w in arrive[c].items():
            price = m.levels[s[0]].coke
            for ch, t, l in outcomes(m, s, target):
                after = c + price
                if after > cmax: continue
                if t == 'reached': ends[after][lost] = ends[after].get(lost, 0) + w * ch
                else:
                    key = (t, lost + l)
                    arrive[after][key] = arrive[after].get(key, 0) + w * ch
    return ends

def within_coke(ends, c, most_losses=None):
    return sum(w for e in ends[:c + 1] for lost, w in e.items()
               if most_losses is None or lost <= most_losses)

def states_of(m, target, starts):
    seen, todo = set(), list(starts)
    while todo:
        s = todo.pop()
        if s in seen: continue
        seen.add(s)
        for _, t, _ in outcomes(m, s, target):
            if t != 'reached': todo.append(t)
    return sorted(seen)

def solve(a, b):
    n = len(a)
    a = [row[:] + [b[i]] for i, row in enumerate(a)]
    for k in range(n):
        piv = next(i for i in range(k, n) if a[i][k] != 0)
        a[k], a[piv] = a[piv], a[k]
        for i in range(n):
            if i != k and a[i][k] != 0:
                f = a[i][k] / a[k][k]
                a[i] = [x - f * y for x, y in zip(a[i], a[k])]
    return [a[i][n] / a[i][i] for i in range(n)]

def within_pieces(m, start, target, pieces_list):
    """P(reach with at most E pieces): lives between losses, by linear solves in rationals"""
    states = states_of(m, target, [(l, 0, 0) for l in range(m.top + 1)])
    idx = {s: i for i, s in enumerate(states)}
    n = len(states)
    q = [[F(0)] * n for _ in range(n)]
    reach = [F(0)] * n
    loss = {}  # level -> [F] rhs
    for s in states:
        for c, t, l in outcomes(m, s, target):
            if t == 'reached': reach[idx[s]] += c
            elif l: loss.setdefault(t[0], [F(0)] * n)[idx[s]] += c
            else: q[idx[s]][idx[t]] += c
    a = [[(1 if i == j else 0) - q[i][j] for j in range(n)] for i in range(n)]
    levels = list(range(m.top + 1))
    # Some levels may never reach: their rows stay (I - Q) x = 0, solved as 0.
    areach = solve(a, reach)
    b = {L: solve(a, loss[L]) for L in loss}
    a0 = {L: areach[idx[(L, 0, 0)]] for L in levels}
    B = {L: {L2: (b[L2][idx[(L, 0, 0)]] if L2 in b else F(0)) for L2 in levels} for L in levels}
    out = {}
    v = {L: F(1 if L == start else 0) for L in levels}
    total = F(0)
    for e in range(1, max(pieces_list) + 1):
        total += sum(v[L] * a0[L] for L in levels)
        if e in pieces_list: out[e] = total
        v = {L2: sum(v[L] * B[L][L2] for L in levels) for L2 in levels}
    return out


def coke_ends_with_free_steps(m, start, target, cmax):
    """ends[c]: the chance to reach having spent exactly c coke; free attempts taken within c"""
    arrive = [dict() for _ in range(cmax + 1)]
    arrive[0][(start, 0, 0)] = F(1)
    ends = [F(0)] * (cmax + 1)
    for c in range(cmax + 1):
        while arrive[c]:
            s, w = arrive[c].popitem()
            price = m.levels[s[0]].coke
            for ch, t, _ in outcomes(m, s, target):
                after = c + price
                if after > cmax: continue
                if t == 'reached': ends[after] += w * ch
                else: arrive[after][t] = arrive[after].get(t, 0) + w * ch
    return ends


# The machines of counter_machines_test.cpp, each from +0: (machine, target, the coke walked:
# past the 99% budget, and short enough for the rationals' size).
MACHINES = {
    'rising chance and pity': (Machine([
        Level(0.5, 0, False, 1, step=0.125, most=0.875),
        Level(0.25, 1, False, 2, pity=3),
        Level(0.25, 2, False, 3, destroy=0.125, step=0.25, most=0.75, pity=2),
        Level(0.0, 0, True, 4)]), 3, 400),
    'chance time': (Machine([
        Level(1.0, 0, False, 1),
        Level(0.5, 0, False, 2),
        Level(0.5, 1, False, 3, destroy=0.125),
        Level(0.25, 2, False, 4, destroy=0.25),
        Level(0.0, 0, True, 5)], chance_time=2), 4, 400),
    'pity on a drop': (Machine([
        Level(1.0, 0, False, 1),
        Level(0.5, 1, False, 2, pity=1),
        Level(0.25, 1, False, 3, pity=1),
        Level(0.5, 0, True, 4),
        Level(0.0, 0, True, 5)]), 4, 400),
    'long pity': (Machine([
        Level(0.125, 0, False, 1, pity=20),
        Level(0.25, 1, False, 2, destroy=0.0625, pity=16),
        Level(0.5, 1, False, 3),
        Level(0.0, 0, True, 4)], chance_time=1), 3, 160),
}
QUANTILES = (F(1, 2), F(9, 10), F(99, 100))


def first_reaching(cumulative):
    found = []
    for q in QUANTILES:
        c = next(c for c, p in enumerate(cumulative) if p >= q)
        assert cumulative[c] != q, 'a tie: pick other chances'
        found.append(c)
    return found


def lit(xs):
    return '{' + ', '.join(repr(float(x)) for x in xs) + '}'


if __name__ == '__main__':
    for name, (m, target, walked) in MACHINES.items():
        w = within_attempts(m, 0, target, [0, 1, 2, 3, 5, 8, 13, 21, 34])
        ends = coke_and_losses(m, 0, target, walked)
        cumulative, total = [], F(0)
        for e in ends:
            total += sum(e.values())
            cumulative.append(total)
        pieces = within_pieces(m, 0, target, [1, 2, 3, 5])
        print(name)
        print(' within attempts', lit(w.values()))
        print(' attempts for', attempts_quantiles(m, 0, target))
        print(' within coke', lit(cumulative[c] for c in [0, 1, 5, 10, 20, 40, 80]))
        print(' coke for', first_reaching(cumulative))
        print(' within pieces', lit(pieces.values()))
        for coke in (20, 40):
            print(f' both at {coke}', lit(within_coke(ends, coke, e - 1) for e in (1, 2, 3)))
    # +1's attempts cost nothing.
    m = Machine([Level(0.5, 0, False, 1), Level(0.25, 1, False, 0, destroy=0.25, pity=2),
                 Level(0.0, 0, True, 3)])
    cumulative, total = [], F(0)
    for e in coke_ends_with_free_steps(m, 0, 2, 200):
        total += e
        cumulative.append(total)
    print('free counter states')
    print(' within coke', lit(cumulative[c] for c in [0, 1, 2, 4, 6, 10, 20]))
    print(' coke for', first_reaching(cumulative))
