// The collision rule of the enemy base and the power token: a collision that
// involves the player marks both its objects for deletion.
#ifndef QUILLMERE_PLAYERTOUCH_H
#define QUILLMERE_PLAYERTOUCH_H

class EventCollision;

void deleteBothOnPlayerTouch(const EventCollision *c);

#endif
