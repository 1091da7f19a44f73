// The world-state hash: FNV-1a over every field of the replay state.
#include "action/world_hash.h"

#include "action/records.h"
#include "boss/records.h"
#include "boss/second/records.h"
#include "enemy/records.h"
#include "platform/platform.h"
#include "player/records.h"
#include "shell/records.h"
#include "stage/records.h"

#include <cstring>

// A new field in one of these records must enter the hash below as well.
static_assert(sizeof(Player) == 960);
// These checks notice a change of size. A small field that fits into padding, or a swapped pair of
// fields, leaves the size alone and must be followed up in the record functions by hand.
static_assert(sizeof(BladeCombo) == 192);
static_assert(sizeof(Shot) == 2296);
static_assert(sizeof(Blade) == 312);
static_assert(sizeof(Companion) == 200);
static_assert(sizeof(Enemy) == 232);
static_assert(sizeof(Bullet) == 144);
static_assert(sizeof(Boss) == 760);
// Items, emitters and waves have no record function; their fields are listed inside world_hash()
// itself.
static_assert(sizeof(Item) == 56);
static_assert(sizeof(Effect) == 104);
static_assert(sizeof(Emitter) == 40);
static_assert(sizeof(Block) == 184);
static_assert(sizeof(Wave) == 40);
static_assert(sizeof(Battle) == 92);

namespace {

// Holds the running value that each call mixes further, so the order of calls is part of the
// result. Records are fed field by field and not as raw memory, which keeps padding bytes, handles
// and addresses out of it.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    // Mixes one byte at a time, xor first and then the multiplication. It serves text(), where the
    // length varies; numbers go through word().
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    // Whole words at a time: one mix per field.
    void word(uint64_t v) {
        // The product wraps modulo 2 to the 64th, which unsigned arithmetic defines, so the
        // overflow is harmless and the same everywhere.
        h ^= v;
        h *= 1099511628211ull;
    }
    // The cast to 32 bits without sign stops sign extension: -1 enters as 4294967295, not as 64
    // set bits. The narrower types pass through here, so an int16_t of -1 gives the same word as
    // an int32_t of -1.
    void operator()(int32_t v) { word(static_cast<uint32_t>(v)); }
    void operator()(uint32_t v) { word(v); }
    void operator()(int16_t v) { operator()(static_cast<int32_t>(v)); }
    void operator()(uint16_t v) { operator()(static_cast<int32_t>(v)); }
    void operator()(uint8_t v) { operator()(static_cast<int32_t>(v)); }
    void operator()(double v) {
        uint64_t bits;
        // The bit pattern is mixed, not the rounded value, so a difference in the last bit changes
        // the hash, and 0.0 and -0.0 count as different.
        std::memcpy(&bits, &v, sizeof bits);
        word(bits);
    }
    template <class T, size_t N>
    void operator()(const T (&a)[N]) {
        // Calls itself for each element, so arrays of arrays unfold down to the numbers. The
        // length is not mixed in, being fixed by the type.
        for (const T& v : a) (*this)(v);
    }
    // A pointer enters as the value it points at.
    template <class T>
    void pointee(const T* p) {
        (*this)(p != nullptr ? 1 : 0);
        // The flag mixed in before this separates a null pointer from one to a zero: null adds the
        // word 0 alone, a pointer to 0 adds 1 and then 0. The address stays out because it can
        // differ between runs.
        if (p != nullptr) (*this)(*p);
    }
    void text(const char* s, size_t n) {
        // The search stops at n, so a line that fills its buffer without a terminator is not read
        // past its end. The length goes in first to keep neighbouring lines apart: "ab", "c" and
        // "a", "bc" would otherwise give the same bytes. Old characters behind the terminator do
        // not count.
        const size_t len = strnlen(s, n);
        (*this)(static_cast<int32_t>(len));
        bytes(s, len);
    }
};

// Shared by the player and the boss, whose records both hold a row of these.
void afterimage(Hasher& h, const Afterimage& a) {
    h(a.active); h(a.x); h(a.y); h(a.pose); h(a.frame); h(a.alpha);
}

// Moving a field within this list changes the hash even when the world is the same, so hashes can
// be compared only when both were made with the same order.
void player_record(Hasher& h, const Player& p) {
    h(p.chara); h(p.cnt); h(p.shot_power); h(p.shot_base); h(p.blade_power); h(p.blade_base);
    h(p.bomb_power); h(p.bomb_base); h(p.defense); h(p.defense_base); h(p.evasion); h(p.hit_range);
    h(p.graze_range); h(p.graze_stat); h(p.power_bonus); h(p.tension_up); h(p.weapon_time);
    h(p.barrage_ticks); h(p.clean_barrage); h(p.bombs); h(p.bomb_scale); h(p.bomb_mult); h(p.tension);
    h(p.x); h(p.y); h(p.angle); h(p.heading); h(p.hp); h(p.hp_max); h(p.boss_hp_saved);
    h(p.healer_at_start); h(p.orbs_at_start); h(p.gauge_max); h(p.barrier_count); h(p.amulet_used); h(p.cyan_flag);
    h(p.bleed); h(p.bleed_hit); h(p.cancel_time); h(p.shield); h(p.hyper_at_pickup); h(p.graze_cap);
    h(p.state); h(p.invincible); h(p.hurt); h(p.hyper); h(p.heal); h(p.moved); h(p.graze_flash);
    // The message lines are the text fields of the player; they enter by content up to the
    // terminator, not as whole buffers.
    for (const auto& line : p.msg) h.text(line, PLAYER_MSG_BYTES);
    h(p.msg_time); h(p.frame); h(p.anim); h(p.hit_taken); h(p.slow); h(p.boost); h(p.slow_request);
    h(p.move_lock); h(p.firing); h(p.special_hold); h(p.shot_cnt); h(p.slash_cool); h(p.aim_flag);
    h(p.idle); h(p.gauge); h(p.dash_cnt); h(p.dash_angle); h(p.hit_cool); h(p.boss_near);
    h(p.stop_cycle); h(p.freeze); h(p.afterimage); h(p.afterimage_x); h(p.afterimage_y);
    h(p.hit_dx); h(p.hit_dy);
    for (const Afterimage& a : p.afterimages) afterimage(h, a);
    h(p.push_x); h(p.stored_slashes); h(p.stored_hits); h(p.knock_flag); h(p.knock_cnt);
    h(p.input_lock); h(p.action);
}

void combo_record(Hasher& h, const BladeCombo& c) {
    h(c.state); h(c.next); h(c.length); h(c.hit_to); h(c.hit_from); h(c.damage); h(c.active);
    h(c.x); h(c.y); h(c.angle); h(c.speed); h(c.half_angle); h(c.radius); h(c.boss_hit);
    h(c.enemy_hit); h(c.penalty); h(c.extra); h(c.extra_hit);
}

void shot_record(Hasher& h, const Shot& s) {
    h(s.active); h(s.power); h(s.radius); h(s.cnt); h(s.behaviour); h(s.owner); h(s.owner_unit);
    h(s.graphic); h(s.frame); h(s.x); h(s.y); h(s.angle); h(s.speed); h(s.shrink); h(s.pierce);
    h(s.enemy_hit); h(s.boss_hit); h(s.cancel); h(s.target_kind); h(s.target);
    // The whole trail enters, whatever trail_count says, so points left over from earlier use
    // count too and must come out alike in both runs.
    for (const TrailPoint& t : s.trail) {
        h(t.x); h(t.y); h(t.left_x); h(t.left_y); h(t.right_x); h(t.right_y); h(t.heading); h(t.cnt);
    }
    h(s.trail_count); h(s.trail_max); h(s.stagger); h(s.burst); h(s.release); h(s.slash_fx);
    h(s.element); h(s.no_erase); h(s.deflected);
}

void point(Hasher& h, const BladePoint& p) { h(p.x); h(p.y); }

void blade_record(Hasher& h, const Blade& b) {
    h(b.active); h(b.cnt); h(b.image); h(b.image_frame); h(b.anchor); h(b.half_width); h(b.angle);
    h(b.reach); h(b.length); h(b.x); h(b.y);
    for (const BladePoint& p : b.outer) point(h, p);
    for (const BladePoint& p : b.quad) point(h, p);
    h(b.pivot_on); h(b.spin_time); h(b.spin_start); h(b.spin_base); h(b.spin_span); h(b.spin_ease);
    point(h, b.pivot_from); point(h, b.pivot); h(b.follow); h(b.damage);
    // The blade follows values owned by something else. Each pointer is read here, so it must be
    // null or point at an object that still exists when the hash is taken.
    h.pointee(b.src.x); h.pointee(b.src.y); h.pointee(b.src.angle);
}

void vuzuriv_record(Hasher& h, const VuzurivRecord& r) {
    h(r.reserved0); h(r.number); h(r.reserved2); h(r.type); h(r.variant); h(r.level); h(r.ability);
    h(r.special); h(r.barrage); h(r.add_barrage); h(r.add_level); h(r.movement); h(r.attack_pt);
    h(r.range_pt); h(r.vitality_pt);
}

void companion_record(Hasher& h, const Companion& c) {
    h(c.present); h(c.attack); h(c.range); h(c.vitality_max); h(c.vitality); h(c.atk_bonus);
    h(c.break_rate); h(c.cnt); h(c.frame); h(c.x); h(c.y); h(c.speed); h(c.facing); h(c.heading);
    h(c.aim_hold); h(c.add_hold); h(c.aim_mode); h(c.corner); h(c.barrier); h(c.atk_cnt);
    h(c.shot_cnt); h(c.aura); h(c.near_boss);
    // The ability record the companion was made from sits inside it and is mixed in after the
    // companion's own fields.
    vuzuriv_record(h, c.record);
}

void enemy_record(Hasher& h, const Enemy& e) {
    h(e.active); h(e.pattern); h(e.through); h(e.summoned); h(e.grade); h(e.drops); h(e.drop_kind);
    h(e.drop_chance); h(e.attribute); h(e.cnt); h(e.total); h(e.hp); h(e.hp_max); h(e.power);
    h(e.radius); h(e.frame); h(e.flash); h(e.draw_dx); h(e.draw_dy); h(e.x); h(e.y); h(e.push_x);
    h(e.push_y); h(e.speed); h(e.angle); h(e.move_angle); h(e.act); h(e.tackle); h(e.resume_act);
    h(e.shot_kind); h(e.variant); h(e.shield_broken); h(e.entry); h(e.entry_count); h(e.row);
    h(e.shot_mode); h(e.shot_flag); h(e.damage_sum); h(e.flinch_cnt); h(e.flinches);
    h(e.screen_spawn); h(e.guard); h(e.shield); h(e.fade); h(e.fixed_summon);
}

// Used for the bullets of the enemy groups and for those of the boss barrages alike, so a field
// added here changes both.
void bullet_record(Hasher& h, const Bullet& b) {
    h(b.active); h(b.col); h(b.behaviour); h(b.additive); h(b.spin); h(b.kind); h(b.cnt); h(b.life);
    h(b.x); h(b.y); h(b.spd); h(b.range); h(b.scale); h(b.power); h(b.follow); h(b.pierce);
    h(b.poison); h(b.work); h(b.uncounted); h(b.turned); h(b.fade); h(b.draw_ang); h(b.hit_state);
    h(b.ang); h(b.ang2);
}

void boss_record(Hasher& h, const Boss& b) {
    h(b.active); h(b.cnt); h(b.kind); h(b.enter_cnt); h(b.state); h(b.no_hit); h(b.roll); h(b.act);
    h(b.act_count); h(b.pose); h(b.frame); h(b.w); h(b.h); h(b.range); h(b.no_cast_pose);
    h(b.through); h(b.frame_count); h(b.sheet); h(b.alpha); h(b.box_w); h(b.box_h); h(b.atk_rate);
    h(b.rush); h(b.barrage); h(b.hp); h(b.hp_max); h(b.drop_acc); h(b.gauge); h(b.gauge_max);
    h(b.form); h(b.x); h(b.y); h(b.ang); h(b.move_ang); h(b.spd); h(b.summon); h(b.hold);
    h(b.hit_flag); h(b.phase2); h(b.hits); h(b.stun_cnt); h(b.stun_lv); h(b.break_hits);
    h(b.break_cnt); h(b.break_lv); h(b.break_req); h(b.shake_x); h(b.shake_y); h(b.stuck);
    h(b.memory); h(b.memory_idx); h(b.memory_full); h(b.cast_cnt); h(b.cloak); h(b.items);
    h(b.charge_hp); h(b.charges); h(b.charging); h(b.boost);
    // The afterimages come last and are walked in slot order, active or not.
    for (const Afterimage& a : b.afterimages) afterimage(h, a);
}

void barrage_record(Hasher& h, const Barrage& b) {
    h(b.flag); h(b.cnt); h(b.end); h(b.ang);
    // Each cell is read as the one type its pattern wrote: all eight bytes count.
    for (const BarrageCell& c : b.work) {
        uint64_t bits;
        // Copying the raw bits avoids having to know which type the pattern stored. It takes eight
        // bytes, so a cell must be at least that large.
        std::memcpy(&bits, &c, sizeof bits);
        h.word(bits);
    }
    for (const Bullet& x : b.bullet) bullet_record(h, x);
}

void effect_record(Hasher& h, const Effect& e) {
    // effect.graph is a handle: its number is no world state.
    h(e.active); h(e.count); h(e.sub); h(e.kind); h(e.blend); h(e.alpha); h(e.param); h(e.turn);
    // Both are pointers, so the values they lead to are mixed in, or a single 0 where an effect
    // follows nothing. They must not outlive what they point at.
    h.pointee(e.target); h.pointee(e.follow_x);
    h(e.x); h(e.y); h(e.scale); h(e.angle); h(e.speed); h(e.spin);
}

// Feeds the edges in the order x1, x2, y1, y2; each block passes its foot box and then its full
// box through here.
void block_box(Hasher& h, const BlockBox& b) { h(b.x1); h(b.x2); h(b.y1); h(b.y2); }

void block_record(Hasher& h, const Block& b) {
    h(b.state); h(b.type); h(b.collidable); h(b.stops_movers); h(b.stops_shots); h(b.box_flag);
    h(b.stops_bullets); h(b.breakable); h(b.cnt); h(b.hp); h(b.hp_reset); h(b.frame); h(b.x); h(b.y);
    // The fields called unused are mixed in as well, so a stray write to one of them shows up as a
    // difference.
    h(b.unused0); h(b.angle); h(b.unused1); h(b.stage_x); block_box(h, b.foot); block_box(h, b.box);
    h(b.width); h(b.src_y); h(b.img_h); h(b.shadow_dy); h(b.shadow_scale);
}

void battle_record(Hasher& h, const Battle& b) {
    h(b.blade_used); h(b.shot_used); h(b.hits); h(b.bombs_used); h(b.max_tension); h(b.fast_streak);
    h(b.godspeed_streak); h(b.summon_kills); h(b.menace_left); h(b.enemy_hp_total);
    h(b.met_conditions); h(b.items_collected); h(b.items_dropped); h(b.bullets_broken);
    h(b.shot_hits); h(b.shots_fired); h(b.special); h(b.heavy_hits); h(b.knockdowns); h(b.stunned);
    h(b.tough_kill); h(b.barriers); h(b.boss_damaged);
}

// gl.back_num is left out: it is the picture behind the texts, set by the
// scripts as the reader pages through them at their own live pace.
// gl.replay_ending is left out too: a playback reads it from the file while
// live play leaves it 0; gl.ending is the branch the run itself decided.
void gl_world(Hasher& h) {
    // The size checks above do not cover gl. A new gl field that the fight depends on has to be
    // added here without any reminder from the compiler.
    h(gl.stage); h(gl.route); h(gl.sp_flag); h(gl.result_stage); h(gl.exit_request); h(gl.category);
    h(gl.road_time); h(gl.boss_time); h(gl.play_time); h(gl.frame); h(gl.count); h(gl.block_num);
    h(gl.spawn_count); h(gl.kill_count); h(gl.screen_enemies); h(gl.section); h(gl.active_point);
    h(gl.wait_flag); h(gl.skip_request); h(gl.skip_count); h(gl.backG_eff);
    h(gl.action_on); h(gl.mode); h(gl.ending);
}

}  // namespace

uint64_t world_hash() {
    // Each call starts from the same initial value and keeps nothing afterwards, so equal worlds
    // give equal hashes however often and whenever it is called.
    Hasher h;
    player_record(h, player);
    combo_record(h, blade_combo);
    h(special.active); h(special.cnt); h(special.sub);
    h(hp_ring); h(heal_kit_used); h(riel_held); h(aim_pose); h(aim_prev_pose);
    // Arrays are walked over their full length, free slots included. What a finished shot leaves
    // behind therefore counts, and two runs match only if their slots were filled and freed in the
    // same order.
    for (const Shot& s : shot) shot_record(h, s);
    for (const Blade& b : blade) blade_record(h, b);
    for (const Companion& c : companion) companion_record(h, c);
    for (const Enemy& e : enemy) enemy_record(h, e);
    for (const BulletGroup& g : bullet_group) {
        // The group's own fields precede its bullets, so each group's state and contents stay
        // together in the stream.
        h(g.state); h(g.pattern); h(g.cnt); h(g.owner); h(g.variant); h(g.ending); h(g.ang);
        for (const Bullet& b : g.bullet) bullet_record(h, b);
    }
    boss_record(h, boss);
    // These values live outside the Boss record, so its size check does not cover them. A new boss
    // that keeps state of its own between frames needs an entry in this stretch.
    h(rush_curve_start); h(rush_turn_sign);
    h(yagami_wings_step); h(tial_idle_variant); h(jey_idle_variant); h(ai_idle_variant);
    h(kei_idle_variant); h(kotori_idle_variant); h(kcyan_idle_pick);
    h(anglay_idle_pick); h(calm_idle_pick); h(flor_idle_pick);
    h(every2_form2_start);
    h(weno_idle_variant); h(weno_wind_on); h(weno_vortex_on); h(weno_escorts_on); h(weno_ghost_on);
    h(luna_idle_roll); h(sumire_idle_roll); h(win_idle_roll);
    for (const Barrage& b : barrage) barrage_record(h, b);
    for (const Item& it : item) {
        h(it.active); h(it.count); h(it.kind); h(it.magnet); h(it.x); h(it.y); h(it.scale);
        h(it.direction); h(it.spin);
    }
    for (const Pickup& p : pickup) {
        h(p.active); h(p.kind); h(p.timer); h(p.no_shadow); h(p.block); h(p.x); h(p.y); h(p.angle);
    }
    h(drop_sound_count); h(magnet_prev);
    for (const Effect& e : effect) effect_record(h, e);
    h(effect_present); h(blade_hit_count);
    for (const Emitter& e : emitter) {
        h(e.kind); h(e.count); h(e.variant); h(e.x); h(e.y); h(e.unit);
    }
    h(shake.active); h(shake.count); h(shake.duration); h(shake.amplitude); h(shake.dx); h(shake.dy);
    for (const Block& b : block) block_record(h, b);
    for (const Wave& w : wave) {
        h(w.state); h(w.time); h(w.pattern); h(w.variant); h(w.x); h(w.y); h(w.screen); h(w.max_alive);
    }
    h(required_kills);
    // This table describes kinds of bullets, not bullets in flight. A changed width or range
    // alters the hash at once, before such a bullet has been fired.
    for (const BulletKind& k : bullet_kind) {
        h(k.w); h(k.h); h(k.frames); h(k.flag); h(k.range);
    }
    battle_record(h, battle);
    // back_size is an array and enters element by element through the array overload. The sizes
    // take part, the picture handles do not.
    h(stage_moving); h(scroll_pos); h(scroll_speed); h(scroll_total); h(back_size); h(front_offset);
    h(shelter_flag);
    gl_world(h);
    // Of the scenario just the two clocks take part: part_clock times the text after a form,
    // end_clock the change to the next section.
    h(text_mode); h(scenario.part_clock); h(scenario.end_clock);
    // Of the progress record only what the fight reads: a playback runs on the
    // player's own record, which later play has moved on. The Active Points and
    // material points of the record grow in live play only (gl.active_point
    // holds the stage's award either way), the kit stock is not read, and of the
    // orbs only a full family changes what a pick-up does.
    for (int32_t held : progress.orbs) h(static_cast<int32_t>(held > 8));
    // A single entry of the temporary items is mixed in; the others do not affect this hash.
    h(progress.temp_item[2]);
    // The generator's state is copied out whole, together with its position. One extra draw in
    // either run then shows here at once, even while positions, health and bullets still agree.
    uint32_t words[RANDOM_STATE_WORDS];
    int next = 0;
    random_state(words, &next);
    h(words); h(static_cast<int32_t>(next));
    return h.h;
}
