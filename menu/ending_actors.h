// The figures of the actor end roll: player characters, enemies and bosses that
// stand, walk, fight and leave along the ground line while the camera scrolls,
// and the three effects a boss makes and draws itself.
#pragma once

#include "menu/records.h"

// Screen y of the ground line the figures stand on.
constexpr int ENDING_GROUND_Y = 465;

// Each figure class here supplies its start and look in the constructor, changes its place in move
// and picks row and frame in animate. Both receive the scroll value and compare it with the
// figure's cues, so their cue tests must agree.
class Ao : public EndingObject {
public:
    Ao();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Has no move of its own, as it stands in one place; Sepia is the same.
class Cyan : public EndingObject {
public:
    Cyan();
    void animate(int32_t s) override;
};

class Sepia : public EndingObject {
public:
    Sepia();
    void animate(int32_t s) override;
};

// Stands until its second cue, then joins Ao's run if the route is 4. Riel does so on route 5.
class Bisq : public EndingObject {
public:
    Bisq();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Riel : public EndingObject {
public:
    Riel();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Runs off on route 3, using a mirrored picture unlike the other two runners.
class AiM : public EndingObject {
public:
    AiM();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Gagami : public EndingObject {
public:
    Gagami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Yagami : public EndingObject {
public:
    Yagami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Hebigami : public EndingObject {
public:
    Hebigami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Kagami : public EndingObject {
public:
    Kagami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Kawakami : public EndingObject {
public:
    Kawakami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Okugami : public EndingObject {
public:
    Okugami();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Sumire : public EndingObject {
public:
    Sumire();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Sumire2 : public EndingObject {
public:
    Sumire2();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Anglay : public EndingObject {
public:
    Anglay();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Stands, walks, then falls; the fall changes y and the shadow once, at the second cue.
class Tial : public EndingObject {
public:
    Tial();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Made by Calm and driven from its act, which calls draw_back directly; the same holds for
// ExpEffect with Jey and WarpEffect with Kei.
class WindEffect : public EndingObject {
public:
    explicit WindEffect(int32_t start);
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void draw_back(int32_t s) override;
};

class Calm : public EndingObject {
public:
    Calm();
    ~Calm() override;
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void act(int32_t s) override;
    // Owned by this object: null until the effect's cue, replaced if it is made again, and deleted
    // in the destructor. It outlives its last drawn frame.
    EndingObject* child = nullptr;
};

class Luna : public EndingObject {
public:
    Luna();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Kotori : public EndingObject {
public:
    Kotori();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Shows the first companion's graphics, or nothing when there is none, so companion data must be
// in place before construction.
class Vuzuriv : public EndingObject {
public:
    Vuzuriv();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Win : public EndingObject {
public:
    Win();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Overrides the shadow and front drawing to fade both by screen position. draw_back is not
// overridden, so the look must keep the figure in the front pass.
class Flor : public EndingObject {
public:
    Flor();
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void draw_shadow(int32_t s) override;
    void draw_front(int32_t s) override;
};

class Kumita : public EndingObject {
public:
    Kumita();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

class Kiichi : public EndingObject {
public:
    Kiichi();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// Has no move, so it stays at the world position where it was made and scrolls past with the
// ground.
class ExpEffect : public EndingObject {
public:
    explicit ExpEffect(int32_t start);
    void animate(int32_t s) override;
    void draw_back(int32_t s) override;
};

class Jey : public EndingObject {
public:
    Jey();
    ~Jey() override;
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void act(int32_t s) override;
    // Same ownership as Calm's child.
    EndingObject* child = nullptr;
};

class WarpEffect : public EndingObject {
public:
    explicit WarpEffect(int32_t start);
    void animate(int32_t s) override;
    void draw_back(int32_t s) override;
};

// The position changes by a sudden jump as well as by walking, timed to fall just after the effect
// appears.
class Kei : public EndingObject {
public:
    Kei();
    ~Kei() override;
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void act(int32_t s) override;
    EndingObject* child = nullptr;
};

class Ai : public EndingObject {
public:
    Ai();
    void move(int32_t s) override;
    void animate(int32_t s) override;
    // Fixed count limits that fit this class's cue distances; changing the cues in the look means
    // adjusting them too. The same goes for Weno.
    void pose_shot();
};

class Weno : public EndingObject {
public:
    Weno();
    void move(int32_t s) override;
    void animate(int32_t s) override;
    void pose_shot();
};

class Every : public EndingObject {
public:
    Every();
    void move(int32_t s) override;
    void animate(int32_t s) override;
};

// The constructor picks the look by route and stage, and move reads the stage again in every
// frame, so the stage must not change during the figure's life.
class Kcyan : public EndingObject {
public:
    Kcyan();
    void move(int32_t s) override;
    void animate(int32_t s) override;
    // Takes its length from the cues rather than from fixed limits, so it follows the look of
    // either stage.
    void pose_shot();
};

// Cue k of an actor as a scroll value: c0 = start_x - 700, c(k) = c0 + reset_at[k - 1].
double ending_cue(const EndingObject& o, int k);
