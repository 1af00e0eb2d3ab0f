// The part of a particle that every world's particle has: where it is, how fast it goes, its
// size and its time. A world's own particle derives from it and adds its look.
#pragma once

namespace tx {

struct ParticleCore {
    float x = 0.0f, y = 0.0f;
    float vx = 0.0f, vy = 0.0f;  // DIPs/s
    float size = 0.0f;           // DIPs; each kind's art scales with it
    float age = 0.0f;            // s lived (a world may start it above 0)
    float life = 0.0f;           // s it may live; the world's step says on which side of it it goes

    // A new particle at (x_, y_) with its speed, size and life, not yet aged.
    void start(float x_, float y_, float vx_, float vy_, float size_, float life_) {
        x = x_;
        y = y_;
        vx = vx_;
        vy = vy_;
        size = size_;
        age = 0.0f;
        life = life_;
    }
};

}  // namespace tx
