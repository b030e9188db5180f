// English texts of the contactPreferences family; the views that use it add their texts here.

export const contactPreferences = {};
