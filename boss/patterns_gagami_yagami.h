// The attack patterns of Gagami and Yagami, which later bosses reuse. Each is
// called every frame of its act after the barrage opened, times itself by the
// barrage's count and ends its act itself.
#pragma once

void gagami_big_shot(int variant, int kind, int next_act, int power);
void gagami_stream();
void yagami_stream();
void yagami_rings();
void gagami_rings(int variant, int kind, int next_act, int power);
void gagami_spray(int variant, int kind, int next_act, int power);
void yagami_shards(int power);
void gagami_flower();
void yagami_wings();
void yagami_scissors();
void gagami_sweep_beam(int launch);

// The charge glow (effect kind 12) on the boss; it lasts while its count is
// not above boss.summon.
void boss_charge_glow();
