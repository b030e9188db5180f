// Spanish texts of the feedbackDialog family.

export const feedbackDialog = {
  title: 'Enviar comentarios',
  note:
    'Envía un informe de error, una queja, una idea o una solicitud de función. Este formulario no adjunta automáticamente el contenido del terminal, comandos, texto del portapapeles, rutas de archivos ni secretos. Solo envía lo que escribas aquí junto con metadatos anónimos de la aplicación, como la versión, el sistema operativo y la configuración regional. Si ya compartiste un correo de respuesta en el primer inicio, se usa aquí como contacto predeterminado.',
  categories: {
    bugReport: 'Informe de error',
    featureRequest: 'Solicitud de función',
    uiIdea: 'Idea de interfaz',
    aiHelp: 'Queja o idea sobre Ayuda IA',
    performance: 'Problema de rendimiento',
    pricing: 'Inquietud sobre el precio',
    other: 'Otra queja o idea',
  },
  messagePlaceholder: 'Cuéntame qué salió mal, qué te gustaría que existiera o qué quieres que cambie.',
  unavailable:
    'Los comentarios no están disponibles temporalmente porque el punto de conexión de comentarios no está configurado.',
  sent: 'Comentarios enviados. Gracias por el informe o la idea.',
  sendFailed: 'No se pudieron enviar los comentarios en este momento.',
  errors: {
    notConfigured: 'El punto de conexión de comentarios no está configurado en este momento.',
    emptyMessage: 'Añade un mensaje antes de enviar comentarios.',
    requestFailed: 'La solicitud de comentarios falló con {{status}}.',
  },
};
