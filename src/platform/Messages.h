#pragma once
/// Messages by operation name: every component of the object that has an operation of that name runs it,
/// at once, inside the sender's call. No receiver means nothing happens.
#include <string_view>

#include "platform/Value.h"

class GameObject;

/// Returns how many components answered.
int SendMessage(GameObject* target, std::string_view operation, const Value& arg = Value());
/// Runs the named operation of one component or registered plain object (a `Class.Operation` binding).
bool Invoke(const InstanceRef& instance, std::string_view operation, const Value& arg = Value());
