#!/usr/bin/env python3
"""Plays the default configuration through a simplified model of the game and prints its timeline.

The model keeps the rules that set the pace: eggs only in the world that receives them (one every egg
interval while the world has room), hatching at the world's lowest level, greedy merging (also into the
next world while it has room), income once a second and for offline gaps up to the cap, presents every
present interval while playing, experience (+1 per hatch and merge) with the level rewards, the creature
store (coins, from the level reached minus four, never into a closed world), the faster-eggs item, super
creatures bought, upgraded and used whenever ready, and the achievement packs, claimed as soon as they are
complete (the closing turns the closed world's elements into stars). It leaves out rewarded videos,
special presents and taps on creatures.

Usage: simulate.py [--profile casual|keen] [--days N] [--seed N] [--web DIR]
"""
import argparse
import json
import math
import os
import random

SUPER_IDS = ["higher_creatures_in_eggs", "shorter_eggs_time", "auto_merge", "shorter_present_time",
             "multiply_coins"]

# Sessions per day as (start hour, minutes played); between them the game is closed.
PROFILES = {
    "casual": [(8.0, 15), (12.5, 15), (18.0, 15), (21.5, 15)],        # one hour a day
    "keen": [(7.5, 30), (10.0, 30), (13.0, 30), (16.0, 30), (19.0, 30), (22.0, 30)],  # three hours
}


def num(v):
    return float(v) if not isinstance(v, bool) else float(v)


class Super:
    def __init__(self, cfg):
        self.cfg = cfg
        self.id = cfg["id"]
        self.revealed = False
        self.bought = False
        self.level = 0
        self.status = "ready"
        self.left = 0.0  # seconds left in the current phase

    def lv(self):
        return self.cfg["levels"][self.level]

    def modifier(self):
        return num(self.lv()["modifier"])

    def tick(self, dt):
        if not self.bought:
            return
        if self.status == "active":
            self.left -= dt
            if self.left <= 0:
                self.status, self.left = "cooking", num(self.lv()["cooldown"])
        elif self.status == "cooking":
            self.left -= dt
            if self.left <= 0:
                self.status, self.left = "ready", 0.0

    def fill(self):
        self.status, self.left = "ready", 0.0


class Game:
    def __init__(self, web, seed, keen, closes=False):
        self.cfg = json.load(open(os.path.join(web, "config.json")))
        self.cr = json.load(open(os.path.join(web, "creatures.json")))
        self.rng = random.Random(seed)
        self.keen = keen
        self.buy_closes = keen or closes
        c = self.cfg
        self.max_world = int(num(c["max_world"]))
        self.cap = int(num(c["max_world_elements"]))
        self.income = [num(x["base_income_passive"]) for x in self.cr]
        self.cost = [num(x["base_cost_coins"]) for x in self.cr]
        self.inc = [num(x["base_cost_increment"]) for x in self.cr]
        self.star_cost = [num(x["base_cost_stars"]) for x in self.cr]
        self.gift = [num(x["base_gift_coins"]) for x in self.cr]
        self.levels = c["levels"]
        self.packs = {}
        for a in c["achievements"]:
            self.packs.setdefault(int(a["category"][4:]), []).append(a)
        self.odds = c["present_probability"]
        self.supers = {s["id"]: Super(s) for s in c["super_creatures"]}
        self.play = 0.0  # seconds of play
        self.clock = 0.0  # wall-clock seconds since the first start
        self.coins, self.stars = 0.0, 10.0
        self.xp, self.level = 0.0, 0
        self.claimed = 0
        self.creatures = [[] for _ in range(self.max_world)]  # levels per world
        self.eggs = [0] * self.max_world
        self.records = {0}
        self.egg_dt = 5.0  # the first start gives half an egg interval
        self.present_dt = 0.0
        self.max_reached = 0
        self.bought_coins = [0] * len(self.cr)
        self.bought_stars = [0] * len(self.cr)
        self.eggs_opened = [0] * self.max_world
        self.merges = self.presents = self.activations = 0
        self.half_egg = False
        self.achieved = set()
        self.events = []
        self.first_in_world = {0: (0.0, 0.0)}
        self.closed_at = {}
        self.rate_at_close = {}
        self.reward = int(num(c.get("achievement_reward", 0)))
        self.lay_egg()

    # -- helpers -----------------------------------------------------------------------------
    def note(self, text):
        self.events.append((self.play, self.clock, text))

    def rate(self):
        total = sum(self.income[min(l, len(self.income) - 1)] for w in self.creatures for l in w)
        mult = int(self.modifier("multiply_coins", 1))
        return total * mult

    def modifier(self, sid, default):
        s = self.supers.get(sid)
        return s.modifier() if s and s.status == "active" else default

    def room(self, w):
        return len(self.creatures[w]) + self.eggs[w] < self.cap

    def egg_interval(self):
        base = num(self.cfg["half_time_eggs_time"]) if self.half_egg else num(self.cfg["egg_time_seconds"])
        return self.modifier("shorter_eggs_time", base)

    def lay_egg(self):
        w = self.claimed
        if not self.room(w):
            return False
        self.eggs[w] += 1
        self.records.add(w)
        return True

    def reach(self, level):
        if level > self.max_reached:
            self.max_reached = level
            w = level // 6
            if w not in self.first_in_world:
                self.first_in_world[w] = (self.play, self.clock)
                self.note(f"first creature of world {w} (level {level})")

    def gain_xp(self, amount=1):
        v = self.xp + amount
        top = self.level + 1 >= len(self.levels)
        if top:
            v = min(v, num(self.levels[self.level - 1]["experience_to_next_level"]))
        elif v >= int(num(self.levels[self.level]["experience_to_next_level"])):
            entry = self.levels[self.level]
            if entry["rewardType"] == "getSuperPobbo" and entry["rewardParams"]:
                s = self.supers.get(entry["rewardParams"][0])
                if s:
                    s.revealed = True
                    self.note(f"player level {self.level + 2}: {s.id} revealed")
            self.stars += int(num(entry["rewardStars"]))
            self.level += 1
            for s in self.supers.values():
                s.fill()
        self.xp = v

    # -- the player's actions ------------------------------------------------------------------
    def hatch_all(self):
        w = self.claimed
        while self.eggs[w] > 0:
            self.eggs[w] -= 1
            level = 6 * w + int(self.modifier("higher_creatures_in_eggs", 0))
            self.creatures[w].append(level)
            self.reach(level)
            self.eggs_opened[w] += 1
            self.gain_xp()
            if self.rng.random() * 100 < num(self.cfg["chance_for_star_in_egg"]):
                self.stars += 1

    def held(self):
        """Levels the player keeps unmerged for an achievement of the current pack: level -> count kept.

        Plain merging already passes through one creature of every level of a world (it counts in binary),
        so only "specificCreatureAmount" asks the player to hold creatures back."""
        keep = {}
        for a in self.cfg["achievements"]:
            if a["category"] != f"pack{self.claimed}" or a["id"] in self.achieved:
                continue
            p = a.get("check_params") or []
            if a["check_method"] == "specificCreatureAmount":
                keep[p[0]] = max(keep.get(p[0], 0), int(num(a["target"])))
        return keep

    def merge_all(self):
        keep = self.held()
        merged = True
        while merged:
            merged = False
            for w in range(self.claimed, self.max_world):
                ws = self.creatures[w]
                if len(ws) < 2:
                    continue
                ws.sort()
                for i in range(len(ws) - 1):
                    l = ws[i]
                    if ws[i + 1] != l or l >= 6 * self.max_world - 1:
                        continue
                    if l in keep and ws.count(l) - 2 < keep[l]:
                        continue
                    target = (l + 1) // 6
                    if target != w and target in self.records and not self.room(target):
                        continue
                    del ws[i:i + 2]
                    self.creatures[target].append(l + 1)
                    self.records.add(target)
                    self.merges += 1
                    self.gain_xp()
                    self.reach(l + 1)
                    merged = True
                    break

    def shop(self):
        c = self.cfg
        if (not self.half_egg and self.max_reached >= num(c["half_time_eggs_level"])):
            if self.coins >= num(c["half_time_eggs_coins_price"]):
                self.coins -= num(c["half_time_eggs_coins_price"])
                self.half_egg = True
            elif self.stars >= num(c["half_time_eggs_stars_price"]) + 20:
                self.stars -= num(c["half_time_eggs_stars_price"])
                self.half_egg = True
            if self.half_egg:
                self.note("faster eggs bought")
        # super creatures: buy, then upgrade, the cheapest first
        for s in sorted(self.supers.values(), key=lambda s: self.sc_price(s) or math.inf):
            p = self.sc_price(s)
            if s.revealed and p is not None and self.stars >= p:
                self.stars -= p
                if s.bought:
                    s.level += 1
                    s.fill()
                else:
                    s.bought = True
        top = self.max_reached - 4 if self.max_reached > 4 else 0
        top = min(top, len(self.cr) - 1)
        # A player who sees a coins achievement open saves for it and spends only the surplus.
        saving = max([num(a["target"]) for a in self.packs.get(self.claimed, [])
                      if a["check_method"] == "coinsAmount" and a["id"] not in self.achieved] + [0])
        bought = True
        while bought:
            bought = False
            for l in range(top, 6 * self.claimed - 1, -1):
                w = l // 6
                price = self.cost[l] * self.inc[l] ** self.bought_coins[l]
                if price <= self.coins - saving and self.room(w):
                    self.coins -= price
                    self.bought_coins[l] += 1
                    self.creatures[w].append(l)
                    self.records.add(w)
                    bought = True
                    self.merge_all()
                    break
                if self.keen and self.stars >= self.star_cost[l] + 150 and self.room(w):
                    self.stars -= self.star_cost[l]
                    self.bought_stars[l] += 1
                    self.creatures[w].append(l)
                    self.records.add(w)
                    bought = True
                    self.merge_all()
                    break
        # the paid closing of the egg world, when the store lists it
        c_ = self.claimed
        if (self.buy_closes and c_ + 1 < self.max_world and self.max_reached >= num(c["closeWorldItemStartIndex"])
                and self.max_reached >= 6 * c_ + num(c["creaturesNeededToCloseWorldStoreItem"])):
            price = num(c["worlds"][c_]["close_world_price"])
            if self.stars >= price:
                self.stars -= price
                self.close_world("bought")

    def sc_price(self, s):
        if not s.bought:
            return num(s.lv()["price"])
        if s.level + 1 < len(s.cfg["levels"]):
            return num(s.cfg["levels"][s.level + 1]["price"])
        return None

    def use_supers(self):
        for s in self.supers.values():
            if s.bought and s.status == "ready":
                s.status, s.left = "active", num(s.lv()["duration"])
                self.activations += 1

    def open_present(self):
        total = sum(int(num(o["weight"])) for o in self.odds)
        if total <= 0:
            return
        r = self.rng.randrange(total)
        for o in self.odds:
            r -= int(num(o["weight"]))
            if r < 0:
                break
        s = self.supers.get("shorter_present_time")
        m = 2 if s and s.status == "active" and s.level == 3 else 1
        self.presents += 1
        if str(o["type"]).lower() == "stars":
            self.stars += int(num(o["value"])) * m
        else:
            store_top = self.max_reached - 4 if self.max_reached > 4 else 0
            amount = round(num(o["value"]) * self.gift[min(store_top, len(self.gift) - 1)])
            self.coins += amount * m * self.modifier("multiply_coins", 1)

    # -- achievements ----------------------------------------------------------------------------
    def check(self, a):
        m, p = a["check_method"], a.get("check_params") or []
        if m == "specificCreatureAmount":
            return self.creatures[p[0] // 6].count(p[0])
        if m == "creatureVariaty":
            have = {l for w in self.creatures for l in w}
            return 1 if all(l in have for l in range(p[0], p[1] + 1)) else 0
        if m == "eggsAmount":
            return self.eggs_opened[p[0]]
        if m == "getToWorld":
            return 1 if p[0] in self.records and self.creatures[p[0]] else 0
        if m == "mergeAmount":
            return self.merges
        if m == "superPobboActivationAmount":
            return self.activations
        if m == "coinsAmount":
            return self.coins
        if m == "starsAmount":
            return self.stars
        if m == "timePlayed":
            return int(self.play)
        if m == "presentsAmount":
            return self.presents
        if m == "creatureBuyAmount":
            return self.bought_coins[p[0]] + self.bought_stars[p[0]]
        if m == "getLevel":
            return 1 if self.level >= p[0] else 0
        return 0

    def poll(self):
        pack = self.packs.get(self.claimed)
        if not pack:
            return
        last = None
        for a in pack:
            if a["id"] not in self.achieved and self.check(a) >= num(a["target"]):
                self.achieved.add(a["id"])
                self.stars += self.reward
                last = a
        if last is not None and all(a["id"] in self.achieved for a in pack):
            self.note(f"pack {self.claimed} complete, last: {last['check_method']} {last['target']}")
            self.close_world("claimed")

    def close_world(self, how):
        w = self.claimed
        self.stars += len(self.creatures[w]) + self.eggs[w]
        self.creatures[w] = []
        self.eggs[w] = 0
        for a in self.cfg["achievements"]:
            if a["category"] == f"pack{w}":
                self.achieved.add(a["id"])
        self.claimed += 1
        self.merges = self.presents = self.activations = 0
        self.closed_at[w] = (self.play, self.clock)
        self.rate_at_close[w] = self.rate()
        self.note(f"world {w} closed ({how})")
        self.egg_dt = 0.0
        self.lay_egg()

    # -- time ------------------------------------------------------------------------------------
    def second(self):
        self.play += 1
        self.clock += 1
        for s in self.supers.values():
            s.tick(1)
        self.coins += self.rate()
        self.egg_dt += 1
        if self.egg_dt > self.egg_interval() and self.lay_egg():
            self.egg_dt = 0
            s = self.supers["shorter_eggs_time"]
            if s.status == "active" and s.level == 3:
                self.lay_egg()
        self.present_dt += 1
        interval = self.modifier("shorter_present_time", num(self.cfg["present_time_seconds"]))
        if self.present_dt > interval:
            self.present_dt = 0
            self.open_present()
        self.hatch_all()
        self.merge_all()
        self.use_supers()
        self.poll()
        if int(self.play) % 5 == 0:
            self.shop()

    def away(self, seconds):
        counted = min(seconds, num(self.cfg["max_offline_counts_seconds"]))
        self.coins += self.rate() * counted
        self.egg_dt += counted
        while self.egg_dt >= self.egg_interval() and self.lay_egg():
            self.egg_dt -= self.egg_interval()
        for s in self.supers.values():
            s.tick(counted)
        self.clock += seconds


def run(profile, days, seed, web, closes=False):
    g = Game(web, seed, keen=(profile == "keen"), closes=closes)
    sessions = PROFILES[profile]
    day_start = sessions[0][0] * 3600
    g.clock = day_start
    for day in range(days):
        for i, (hour, minutes) in enumerate(sessions):
            start = day * 86400 + hour * 3600
            if g.clock < start:
                g.away(start - g.clock)
            for _ in range(int(minutes * 60)):
                g.second()
        if g.claimed >= g.max_world - 1 and g.max_reached >= 6 * (g.max_world - 1):
            break
    return g


def hm(seconds):
    return f"{int(seconds // 3600)}:{int(seconds % 3600 // 60):02d}"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--profile", choices=sorted(PROFILES), default="casual")
    ap.add_argument("--days", type=int, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--web", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    ap.add_argument("--events", action="store_true", help="print every event, not only the worlds")
    ap.add_argument("--buy-closes", action="store_true", help="the casual player also pays stars to close worlds")
    a = ap.parse_args()
    g = run(a.profile, a.days, a.seed, a.web, a.buy_closes)
    per_day = sum(m for _, m in PROFILES[a.profile]) / 60
    print(f"profile {a.profile}: {per_day:g} h of play a day, seed {a.seed}")
    print("world | first creature there (play h:mm, day) | world closed (play h:mm, day)")
    for w in range(g.max_world):
        f = g.first_in_world.get(w)
        c = g.closed_at.get(w)
        first = f"{hm(f[0]):>7}  day {f[1] / 86400 + 1:5.1f}" if f else "      -          "
        closed = f"{hm(c[0]):>7}  day {c[1] / 86400 + 1:5.1f}" if c else "      -"
        print(f"{w:5d} | {first:28s} | {closed}")
    print(f"end: play {hm(g.play)}, player level {g.level + 1}, highest creature {g.max_reached}, "
          f"{g.rate():.3g} coins/s, {g.stars:.0f} stars")
    for a_ in g.cfg["achievements"]:
        if a_["category"] == f"pack{g.claimed}":
            print(f"  open pack: {a_['id']} {a_['check_method']} {a_.get('check_params')} "
                  f"{g.check(a_):.3g} / {a_['target']}")
    if a.events:
        for play, clock, text in g.events:
            print(f"  {hm(play):>7} day {clock / 86400 + 1:5.1f}  {text}")


if __name__ == "__main__":
    main()
