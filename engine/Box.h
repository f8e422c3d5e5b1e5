// The role the contact rules need of a wall box: the size of the rectangle
// that reaches from its position.
#ifndef QUILLMERE_BOX_H
#define QUILLMERE_BOX_H

class Box {
public:
    virtual int getWidth() const = 0;
    virtual int getHeight() const = 0;

protected:
    ~Box() = default;
};

#endif
