// The optional reply e-mail dialog, in Spanish.

export const contactPreferences = {
  title: 'Correo de respuesta opcional',
  intro:
    'Es opcional. Un correo guardado permite a Harrowmint responder a tus votos sobre funciones, hacer seguimiento de tus comentarios cuando algo no está claro o contactarte por algo realmente importante. La intención no es enviar spam.',
  options: {
    importantOnly: {
      label: 'Solo lo muy importante',
      description: 'Usar mi correo solo para respuestas a comentarios o votos, problemas críticos de la cuenta o avisos del producto poco frecuentes que de verdad importen.',
    },
    occasionalUpdates: {
      label: 'Acepto novedades ocasionales de Harrowmint',
      description:
        'Se puede responder sobre comentarios y votos, y también está bien enviar de vez en cuando correos sobre el producto o lanzamientos cuando haya un buen motivo.',
    },
    doNotShare: {
      label: 'No compartir la dirección de correo',
      description:
        'Omitir el correo por completo. Puede que te pierdas seguimientos de votos, preguntas aclaratorias sobre tus comentarios o avisos de acceso a versiones poco frecuentes.',
    },
  },
  status: {
    invalidEmail: 'Introduce una dirección de correo válida o elige No compartir la dirección de correo.',
    sharing: 'Este correo puede incluirse en futuras páginas de votación alojadas por Harrowmint y usarse como dirección de respuesta predeterminada en los comentarios.',
    notSharing:
      'No se guardará ningún correo. Así todo queda en privado, pero puede que te pierdas respuestas a votos, preguntas aclaratorias o notas de versión poco frecuentes.',
  },
  actions: {
    doNotShare: 'No compartir el correo',
    save: 'Guardar preferencia',
  },
  notifications: {
    invalidEmail: 'Añade un correo de respuesta válido o elige No compartir la dirección de correo si quieres omitir este paso.',
    saved: 'Preferencia de contacto guardada para esta instalación.',
  },
};
