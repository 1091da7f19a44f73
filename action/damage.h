// Damage rules of the action frame: damage to enemies, the boss and the
// player, defeat rewards, the boss flinch and the enemy stagger, tension and
// grazes, and the removal of exact bullet copies.
#pragma once

struct Bullet;

// 1 when HP was taken; 0 when guarded (sound 19) or the damage is not positive.
int enemy_damage(int e, int damage, int guarded);
// HP loss alone, doubled while a bomb special runs with item 11; no guard, sound or defeat.
void enemy_hp_loss(int e, int damage);
// Defeat and rewards once enemy.hp <= 0; nothing otherwise.
void enemy_defeat(int e);
void boss_damage(int damage);
// 1 when the hit reached HP and was counted; 0 when shielded, invincible or uncounted.
int player_damage(int bleed, int uncounted, double damage);
void boss_stun();
void enemy_stagger(int e);

int tension_up(int amount);
void graze_gain();
void graze_bonus_update();
void tension_loss();
void tension_loss_hit(Bullet& b, int counted);

// Later exact copies of bullet i (every field before draw_ang equal bit for
// bit, headings within 0.02) are cleared, or marked grazed.
void bullet_dedup(int g, int i);
void barrage_dedup(int k, int i);
void bullet_dedup_graze(int g, int i);
void barrage_dedup_graze(int k, int i);
