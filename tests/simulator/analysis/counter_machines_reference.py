# The figures of counter_machines_test.cpp, in exact rationals of the machines' doubles, from the
# rules in plain words: a state is (level, failures in a row that stayed here, drops in a row).
# Keep-trying means by Gaussian elimination over the states, the chance within N attempts by
# walking the exact distribution forward, the cheapest plan by trying every plan.
# Run: python3 counter_machines_reference.py
from fractions import Fraction as F
import itertools

def fr(x): return F(x)  # the double's exact value

def machine_H():
    L = [dict(p=0.5, step=0.1, mx=0.8, pity=3, fail=0, d=0.0, coke=2),
         dict(p=0.3, step=0.05, mx=0.45, pity=0, fail=1, d=0.1, coke=3),
         dict(p=0.2, step=0.0, mx=0.0, pity=2, fail=2, d=0.0, coke=5),
         dict(p=0.0, step=0.0, mx=0.0, pity=0, fail=2, d=0.0, coke=5)]
    return dict(levels=L, K=0, R=0, perFailure=False)

def machine_S(protect_from=None, per_failure=False):
    L = [dict(p=0.9, fail=0, d=0.0, coke=1), dict(p=0.7, fail=0, d=0.0, coke=2),
         dict(p=0.6, fail=1, d=0.05, coke=3), dict(p=0.5, fail=2, d=0.1, coke=4, pf=3),
         dict(p=0.4, fail=3, d=0.1, coke=5, pf=3), dict(p=0.0, fail=4, d=0.0, coke=6)]
    for l in L:
        l.setdefault('step', 0.0); l.setdefault('mx', 0.0); l.setdefault('pity', 0)
    m = dict(levels=L, K=2, R=1, perFailure=per_failure)
    m['protect'] = [protect_from is not None and i >= protect_from and 'pf' in L[i] for i in range(len(L))]
    return m

def outcomes(m, level, f, dd):
    """[(chance, (level, f, d), coke, lost, item, kind)] in words: a success goes up and resets;
    a failure that stays and keeps the piece counts f; one that drops and keeps counts d; a loss or
    destruction resets."""
    L = m['levels']; top = len(L) - 1; r = L[level]
    prot = m.get('protect', [False]*len(L))[level]
    coke = r['coke']
    if level < top and ((m['K'] > 0 and dd >= m['K']) or (r['pity'] > 0 and f >= r['pity'])):
        return [(F(1), (level+1, 0, 0), coke, 0, 0, 's')]
    d = F(0) if prot else fr(r['d'])
    p = fr(r['p'])
    if r['step'] > 0:
        ceiling = max(fr(r['mx']), p)
        ceiling = min(ceiling, 1 - d)
        p = min(p + f * fr(r['step']), ceiling)
    out = []
    peratt = 1 if (prot and not m['perFailure']) else 0
    if p > 0: out.append((p, (level+1, 0, 0), coke, 0, peratt, 's'))
    fail = 1 - p - d
    if fail > 0:
        to = r['pf'] if prot else r['fail']
        item = 1 if prot else 0
        if to == level:
            # f grows while it still changes anything
            cap = r['pity'] if r['pity'] > 0 else 0
            if r['pity'] == 0 and r['step'] > 0:
                cap = 0
                while fr(r['p']) + cap * fr(r['step']) < min(max(fr(r['mx']), fr(r['p'])), 1 - d): cap += 1
            nf = min(f + 1, cap)
            out.append((fail, (level, nf, 0), coke, 0, item, 'f'))
        else:
            nd = dd + 1 if m['K'] > 0 else 0
            out.append((fail, (to, 0, nd), coke, 0, item, 'f'))
    if d > 0: out.append((d, (m['R'], 0, 0), coke, 1, 0, 'x'))
    return out

def states(m):
    seen = []; idx = {}
    todo = [(l, 0, 0) for l in range(len(m['levels']))]
    for s in todo:
        if s not in idx: idx[s] = len(seen); seen.append(s)
    i = 0
    while i < len(seen):
        for (_, t, *_r) in outcomes(m, *seen[i]):
            if t not in idx: idx[t] = len(seen); seen.append(t)
        i += 1
    return seen, idx

def chance_within(m, start, target, n):
    S, idx = states(m)
    dist = {(start, 0, 0): F(1)}; done = F(0)
    for _ in range(n):
        nd = {}
        for s, w in dist.items():
            for (c, t, *_r) in outcomes(m, *s):
                if t[0] == target and _r[-1] == 's': done += w * c
                else: nd[t] = nd.get(t, 0) + w * c
        dist = nd
    return done

def solve(A, b):
    n = len(b); M = [row[:] + [b[i]] for i, row in enumerate(A)]
    for c in range(n):
        piv = next(r for r in range(c, n) if M[r][c] != 0)
        M[c], M[piv] = M[piv], M[c]
        for r in range(n):
            if r != c and M[r][c] != 0:
                f = M[r][c] / M[c][c]
                M[r] = [a - f * bb for a, bb in zip(M[r], M[c])]
    return [M[i][n] / M[i][i] for i in range(n)]

def means(m, start, target, reward):
    S, idx = states(m); n = len(S)
    A = [[F(0)] * n for _ in range(n)]; b = [F(0)] * n
    for i, s in enumerate(S):
        A[i][i] += 1
        for (c, t, coke, lost, item, kind) in outcomes(m, *s):
            b[i] += c * reward(coke, lost, item)
            if not (t[0] == target and kind == 's'): A[i][idx[t]] -= c
    x = solve(A, b)
    return x[idx[(start, 0, 0)]]

def show(name, m, start, target, n):
    print(name, 'chance within', n, float(chance_within(m, start, target, n)))
    print('  attempts', float(means(m, start, target, lambda c, l, i: 1)))
    print('  coke', float(means(m, start, target, lambda c, l, i: c)))
    print('  equipment', float(1 + means(m, start, target, lambda c, l, i: l)))
    print('  items', float(means(m, start, target, lambda c, l, i: i)))
    print('  cost(1,10,2)', float(means(m, start, target, lambda c, l, i: c + 10 * l + 2 * i)))
    print('  states', len(states(m)[0]))

show('H', machine_H(), 0, 3, 12)
show('S', machine_S(), 0, 5, 20)
show('S3', machine_S(3), 0, 5, 20)
show('S3f', machine_S(3, True), 0, 5, 20)
show('S4f', machine_S(4, True), 0, 5, 20)

def plan_cost(m, start, target, P, Q, R, at, policy_level, policy_loss):
    """Expected cost of a plan: at a level with counters zero choose go on (None) or buy +k; after a
    loss at a level, take the replacement (None) or buy +k. Counter states always go on."""
    S, idx = states(m); levels = len(m['levels'])
    nodes = list(S) + [('lost', l) for l in range(levels)]
    nid = {s: i for i, s in enumerate(nodes)}; n = len(nodes)
    A = [[F(0)] * n for _ in range(n)]; b = [F(0)] * n
    for i, s in enumerate(nodes):
        A[i][i] += 1
        if s[0] == 'lost':
            l = s[1]; ch = policy_loss.get(l)
            if ch is None:
                r = m['levels'][l]
                rep = m['R'] if fr(r['d']) > 0 else r['fail']
                b[i] += Q; A[i][nid[(rep, 0, 0)]] -= 1
            else:
                b[i] += at[ch]; A[i][nid[(ch, 0, 0)]] -= 1
            continue
        ch = policy_level.get(s[0]) if s[1] == 0 and s[2] == 0 and s[0] < target else None
        if ch is not None:
            b[i] += at[ch]; A[i][nid[(ch, 0, 0)]] -= 1; continue
        for (c, t, coke, lost, item, kind) in outcomes(m, *s):
            b[i] += c * (P * coke + R * item)
            if t[0] == target and kind == 's': continue
            if lost: A[i][nid[('lost', s[0])]] -= c
            else: A[i][nid[t]] -= c
    try:
        x = solve(A, b)
    except StopIteration:
        return None
    return x[nid[(start, 0, 0)]]

def cheapest(m, start, target, P, Q, R, at):
    levels = range(target)
    losing = [l for l in levels if fr(m['levels'][l]['d']) > 0]
    best = None
    lvl_opts = [[None] + [k for k in at if k > l] for l in levels]
    for lp in itertools.product(*lvl_opts):
        for lo in itertools.product(*[[None] + list(at) for _ in losing]):
            c = plan_cost(m, start, target, P, Q, R, at, dict(zip(levels, lp)), dict(zip(losing, lo)))
            if c is not None and c >= 0 and (best is None or c < best[0]): best = (c, lp, lo)
    return best

c = cheapest(machine_H(), 0, 3, 1, 10, 0, {2: F(15)})
print('H cheapest', float(c[0]), c[1], c[2])
print('H default', float(plan_cost(machine_H(), 0, 3, 1, 10, 0, {}, {}, {})))
c = cheapest(machine_S(), 0, 5, 1, 10, 0, {3: F(20), 4: F(40)})
print('S cheapest', float(c[0]), c[1], c[2])
