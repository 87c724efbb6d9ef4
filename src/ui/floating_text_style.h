#pragma once

/// The looks a floating text can be asked for; each is bound to one template.
enum class FloatingTextStyle { Default = 0, Max = 1, Money = 2 };
